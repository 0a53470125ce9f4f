/*
 * Keeps an item's place as a parent pointer plus one id, and works out its path by walking up that
 * chain each time it is asked. The free functions at the end work on path text only and do not
 * touch the file system.
 */
#include "ShellFolder.h"

#include <utility>

namespace korvanix {

TShellFolder::TShellFolder(TShellFolder* parent, QString relativeId, QString displayName, TKind kind)
    : parent_(parent), relativeId_(std::move(relativeId)), displayName_(std::move(displayName)), kind_(kind) {}

bool TShellFolder::IsEntryOfFolder() const {
    return kind_ != TKind::Desktop && parent_ != nullptr && parent_->kind_ != TKind::Desktop;
}

QString TShellFolder::PathName() const {
    if (kind_ == TKind::Desktop)
        return QString();
    // The recursion ends here, where the id is already absolute: "/home/u" with "a" and "b" below
    // gives "/home/u/a/b".
    if (parent_ == nullptr || parent_->kind_ == TKind::Desktop)
        return relativeId_;
    return JoinPath(parent_->PathName(), relativeId_);
}

void TShellFolder::Renamed(const QString& newName) {
    relativeId_ = newName;
    displayName_ = newName;
}

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString EntryNameOf(const QString& path) {
    QString trimmed = path;
    // Stops at one character so that "/" survives; "/a/b/" becomes "/a/b" and yields "b".
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    const QString name = slash < 0 ? trimmed : trimmed.mid(slash + 1);
    return name.isEmpty() ? trimmed : name;
}

bool IsPathBelow(const QString& path, const QString& folder) {
    // Joining an empty name adds the closing slash, so "/ab" is not taken to be below "/a".
    return path.startsWith(JoinPath(folder, QString()));
}

}  // namespace korvanix
