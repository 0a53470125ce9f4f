// The file tree's label editor: when an edited name is confirmed it asks the
// tree to rename the item instead of writing the text into the node.
#pragma once

#include <QStyledItemDelegate>

namespace korvanix {

class TShellTreeView;

class TShellItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TShellItemDelegate(TShellTreeView* tree);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TShellTreeView* tree_;
};

}  // namespace korvanix
