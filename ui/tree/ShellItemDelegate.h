// How the file tree draws and edits a node's name: the node a context menu
// is open on shows highlighted; when an edited name is confirmed the
// delegate asks the tree to rename the item instead of writing the text into
// the node.
#pragma once

#include <QStyledItemDelegate>

namespace korvanix {

class TShellTreeView;

class TShellItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TShellItemDelegate(TShellTreeView* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TShellTreeView* tree_;
};

}  // namespace korvanix
