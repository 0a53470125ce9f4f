#include "ShellTreeNode.h"

namespace korvanix {

TShellTreeNode::TShellTreeNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon, bool childrenMark)
    : QTreeWidgetItem(kType), folder_(std::move(folder)), icon_(icon) {
    setText(0, folder_->DisplayName());
    setIcon(0, ShellIcon(icon_));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (folder_->CanRename())
        flags |= Qt::ItemIsEditable;
    setFlags(flags);
    setChildIndicatorPolicy(childrenMark ? ShowIndicator : DontShowIndicator);
}

bool TShellTreeNode::HasChildrenMark() const {
    switch (childIndicatorPolicy()) {
    case ShowIndicator:
        return true;
    case DontShowIndicatorWhenChildless:
        return childCount() > 0;
    default:
        return false;
    }
}

void TShellTreeNode::ChildrenListed() { setChildIndicatorPolicy(DontShowIndicatorWhenChildless); }

bool TShellTreeNode::NeedsListing() const {
    return folder_->HasFolderObject() && childIndicatorPolicy() == ShowIndicator && childCount() == 0;
}

TShellFolder* FolderOf(const QTreeWidgetItem* item) {
    if (item == nullptr || item->type() != TShellTreeNode::kType)
        return nullptr;
    return static_cast<const TShellTreeNode*>(item)->Folder();
}

}  // namespace korvanix
