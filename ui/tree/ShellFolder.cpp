#include "ui/tree/ShellFolder.h"

#include <utility>

#include "fileio/EntryPaths.h"
#include "ui/common/FileNames.h"

namespace korvanix {

TShellFolder::TShellFolder(TShellFolder* parent, std::string name, QString displayName, TKind kind)
    : parent_(parent), name_(std::move(name)), displayName_(std::move(displayName)), kind_(kind) {}

bool TShellFolder::IsEntryOfFolder() const {
    return kind_ != TKind::Desktop && parent_ != nullptr && parent_->kind_ != TKind::Desktop;
}

std::string TShellFolder::PathBytes() const {
    if (kind_ == TKind::Desktop)
        return {};
    if (parent_ == nullptr || parent_->kind_ == TKind::Desktop)
        return name_;
    return JoinEntryPath(parent_->PathBytes(), name_);
}

QString TShellFolder::PathName() const {
    return FileNameFromByteString(PathBytes());
}

void TShellFolder::Renamed(std::string newName) {
    name_ = std::move(newName);
    displayName_ = FileNameFromByteString(name_);
}

bool IsPathBelow(const QString& path, const QString& folder) {
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace korvanix
