#include "ShellRename.h"

#include <cerrno>

#include "ShellFolder.h"
#include "failure/Failure.h"
#include "fileio/EntryRename.h"
#include "ui/common/FileNames.h"

namespace korvanix {

QString RenameFailedText(const QString& typedName, const QString& reason) {
    const QString what = QStringLiteral("Rename to ") + typedName + QStringLiteral(" failed");
    return reason.isEmpty() ? what : what + u'\n' + reason;
}

bool IsPlainEntryName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

void RenameEntry(const QString& folder, const QString& oldName, const QString& newName) {
    if (!IsPlainEntryName(newName))
        throw EInvalidOperation(kNotAPlainName, "the name leaves its folder");
    try {
        RenameWithoutReplacing(FileNameByteString(JoinPath(folder, oldName)),
                               FileNameByteString(JoinPath(folder, newName)));
    } catch (const EOSError& failure) {
        if (failure.Error() == EEXIST)
            throw EInvalidOperation(kNameTaken, failure.Reason());
        throw;
    }
}

}  // namespace korvanix
