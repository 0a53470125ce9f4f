/*
 * Checks a typed name and renames an entry within its folder, turning a clash with an existing
 * name into an error of its own. RenameEntry makes the name check itself, before it touches the
 * disk.
 */
#include "ui/tree/ShellRename.h"

#include <cerrno>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/EntryPaths.h"
#include "fileio/EntryRename.h"
#include "ui/common/FileNames.h"

namespace korvanix {

QString RenameFailedText(const QString& typedName, const QString& reason) {
    return QString::fromStdString(WithWhy(RenameFailedMessage(typedName.toStdString()), reason.toStdString()));
}

bool IsPlainEntryName(const QString& name) {
    // A slash would lead to another folder, and a zero character would end the path early in
    // system calls.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

void RenameEntry(const std::string& folder, const std::string& oldName, const QString& newName) {
    if (!IsPlainEntryName(newName))
        throw EInvalidOperation(messages::kNotAPlainName, "the name leaves its folder");
    try {
        // The old name stays as raw bytes, so a name that is not valid text can still be renamed.
        RenameWithoutReplacing(JoinEntryPath(folder, oldName), JoinEntryPath(folder, FileNameByteString(newName)));
    } catch (const EOSError& failure) {
        if (failure.Error() == EEXIST)
            throw EInvalidOperation(messages::kNameTaken, failure.Reason());
        throw;
    }
}

}  // namespace korvanix
