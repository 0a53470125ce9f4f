#include "ShellRename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include <QFile>

#include "ShellFolder.h"

namespace korvanix {
namespace {

bool EntryExists(const QByteArray& path) {
    struct stat status {};
    return lstat(path.constData(), &status) == 0;
}

// Renames without ever replacing an existing entry. File systems that cannot
// refuse a replacement themselves get a check just before the rename.
bool RenameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (EntryExists(to))
        return false;
    return rename(from.constData(), to.constData()) == 0;
}

}  // namespace

QString RenameFailedText(const QString& typedName) {
    return QStringLiteral("Rename to ") + typedName + QStringLiteral(" failed");
}

bool IsPlainEntryName(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(QChar(0));
}

bool RenameEntry(const QString& folder, const QString& oldName, const QString& newName) {
    if (!IsPlainEntryName(newName))
        return false;
    const QByteArray from = QFile::encodeName(JoinPath(folder, oldName));
    const QByteArray to = QFile::encodeName(JoinPath(folder, newName));
    if (EntryExists(to))
        return false;
    return RenameWithoutReplacing(from, to);
}

}  // namespace korvanix
