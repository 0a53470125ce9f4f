#include "ShellRename.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

#include <QFile>

#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "failure/Messages.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

// Renames without ever replacing an existing entry. File systems that cannot
// refuse a replacement themselves get a check just before the rename.
std::optional<QString> RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray fromBytes = FileNameBytes(from);
    const QByteArray toBytes = FileNameBytes(to);
    if (renameat2(AT_FDCWD, fromBytes.constData(), AT_FDCWD, toBytes.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno != EINVAL && errno != ENOSYS)
        return QString::fromStdString(SystemErrorText(errno));
    if (EntryExists(to))
        return QString::fromLatin1(messages::kNameTaken);
    if (rename(fromBytes.constData(), toBytes.constData()) == 0)
        return std::nullopt;
    return QString::fromStdString(SystemErrorText(errno));
}

}  // namespace

QString RenameFailedText(const QString& typedName) {
    return QString::fromStdString(RenameFailedMessage(typedName.toStdString()));
}

bool IsPlainEntryName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

std::optional<QString> RenameEntry(const QString& folder, const QString& oldName, const QString& newName) {
    if (!IsPlainEntryName(newName))
        return QString::fromLatin1(messages::kNotAPlainName);
    const QString to = JoinPath(folder, newName);
    if (EntryExists(to))
        return QString::fromLatin1(messages::kNameTaken);
    return RenameWithoutReplacing(JoinPath(folder, oldName), to);
}

}  // namespace korvanix
