// A node of the file tree: a tree widget item that owns its TShellFolder and
// remembers which kind of icon it shows.
#pragma once

#include <memory>

#include <QTreeWidgetItem>

#include "ShellFolder.h"
#include "ShellIcons.h"

namespace korvanix {

class TShellTreeNode : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    // Shows the folder's display name and the icon; carries the children mark
    // when `childrenMark` is set. Only renameable items can be edited.
    TShellTreeNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon, bool childrenMark);

    TShellFolder* Folder() const { return folder_.get(); }
    TShellIconKind IconKind() const { return icon_; }

    // Whether an expand button is drawn: before listing, the children mark;
    // after it, whether any child is left.
    bool HasChildrenMark() const;
    // After listing: the button stays only while there are children.
    void ChildrenListed();
    bool NeedsListing() const;

private:
    std::unique_ptr<TShellFolder> folder_;
    TShellIconKind icon_;
};

// The folder of a node of the file tree; null for anything else.
TShellFolder* FolderOf(const QTreeWidgetItem* item);

}  // namespace korvanix
