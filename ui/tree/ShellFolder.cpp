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

bool IsPathBelow(const QString& path, const QString& folder) { return path.startsWith(JoinPath(folder, QString())); }

}  // namespace korvanix
