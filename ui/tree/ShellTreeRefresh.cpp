// Listing a folder again at the user's wish: F5 re-lists the selected folder
// (or the folder of the selected file), and a folder opened again is
// re-listed, so that entries made since it was first listed show.
#include <QKeyEvent>

#include "ShellTreeNode.h"
#include "ShellTreeView.h"

namespace korvanix {

void TShellTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem* node = currentItem();
        if (node != nullptr && FolderOf(node) != nullptr && !FolderOf(node)->IsFolder())
            node = node->parent();
        if (node != nullptr)
            Rebuild(node);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// After the expansion has been handled: the rebuild replaces the node.
void TShellTreeView::RelistLater(QTreeWidgetItem* node) {
    const QPersistentModelIndex opened(indexFromItem(node));
    QMetaObject::invokeMethod(
        this,
        [this, opened] {
            if (opened.isValid())
                if (QTreeWidgetItem* again = itemFromIndex(opened); again != nullptr && again->isExpanded())
                    Rebuild(again);
        },
        Qt::QueuedConnection);
}

}  // namespace korvanix
