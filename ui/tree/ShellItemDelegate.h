// How the file tree draws and edits a node's name: the node a context menu
// is open on shows highlighted; a folder whose first listing is being read
// shows a busy marker after its name; when an edited name is confirmed the
// delegate asks the tree to rename the item instead of writing the text into
// the node. A node's size is measured once and remembered with the node
// until its text, icon, the font or the icon size changes.
#pragma once

#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

namespace korvanix {

class TShellTreeView;

class TShellItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TShellItemDelegate(TShellTreeView* tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TShellTreeView* tree_;
    // Sizes are remembered per round; a new font or icon size starts a new
    // round.
    mutable QFont measuredFont_;
    mutable QSize measuredIconSize_;
    mutable int round_ = 0;
};

}  // namespace korvanix
