/*
 * Answers for an item's name, path and folder id from its parent pointer, the name's bytes and an
 * optional details record. The record is made at the first write that needs it; readers take a
 * missing one as no label and an unknown id. Paths are joined from the parents at each call, so a
 * rename has only the item's own name to change.
 */
#include "ui/tree/ShellFolder.h"

#include <utility>

#include "fileio/EntryPaths.h"
#include "ui/common/FileNames.h"

namespace korvanix {

TShellFolder::TShellFolder(TShellFolder* parent, std::string_view name, TKind kind)
    : parent_(parent), name_(name), kind_(kind) {}

TShellFolder::TShellFolder(TShellFolder* parent, std::string_view name, const QString& displayName, TKind kind)
    : TShellFolder(parent, name, kind) {
    if (displayName != FileNameFromByteString(name)) {
        Details().label = displayName;
        Details().labelled = true;
    }
}

TShellFolder::~TShellFolder() = default;

void TShellFolder::ReplaceDetails(std::unique_ptr<TDetails> details) {
    // Only the base fields are copied, so whatever a derived record holds beyond them stays as
    // given. If the item already has a record, the new one must not be null.
    if (details_)
        *details = *details_;
    details_ = std::move(details);
}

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
    return FileNameFromByteString(Name());
}

std::string TShellFolder::PathBytes() const {
    if (kind_ == TKind::Desktop)
        return {};
    if (parent_ == nullptr || parent_->kind_ == TKind::Desktop)
        return std::string(Name());
    return JoinEntryPath(parent_->PathBytes(), std::string(Name()));
}

QString TShellFolder::PathName() const {
    return FileNameFromByteString(PathBytes());
}

void TShellFolder::Renamed(std::string_view newName) {
    name_ = newName;
    // The record itself stays, as it may also hold the folder id.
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
    // The closing slash keeps out siblings that begin alike: for "/a" the prefix is "/a/", which
    // "/a/b" has but "/ab" does not. The folder "/" gets no second slash.
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

}  // namespace korvanix
