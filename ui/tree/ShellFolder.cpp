#include "ui/tree/ShellFolder.h"

#include <utility>

#include "fileio/EntryPaths.h"
#include "ui/common/FileNames.h"

namespace korvanix {

TShellFolder::TShellFolder(TShellFolder* parent, std::string name, TKind kind)
    : parent_(parent), name_(std::move(name)), kind_(kind) {}

TShellFolder::TShellFolder(TShellFolder* parent, std::string name, const QString& displayName, TKind kind)
    : TShellFolder(parent, std::move(name), kind) {
    if (displayName != FileNameFromByteString(name_)) {
        Details().label = displayName;
        Details().labelled = true;
    }
}

TShellFolder::~TShellFolder() = default;

TShellFolder::TDetails& TShellFolder::Details() {
    if (!details_)
        details_ = std::make_unique<TDetails>();
    return *details_;
}

bool TShellFolder::IsEntryOfFolder() const {
    return kind_ != TKind::Desktop && parent_ != nullptr && parent_->kind_ != TKind::Desktop;
}

QString TShellFolder::DisplayName() const {
    if (details_ && details_->labelled)
        return details_->label;
    return FileNameFromByteString(name_);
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
    if (details_) {
        details_->label = QString();
        details_->labelled = false;
    }
}

const TFolderId& TShellFolder::FolderId() const {
    static const TFolderId unknown;
    return details_ ? details_->id : unknown;
}

void TShellFolder::SetFolderId(const TFolderId& id) {
    Details().id = id;
}

bool IsPathBelow(const QString& path, const QString& folder) {
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace korvanix
