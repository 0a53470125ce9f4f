#include "ShellItemDelegate.h"

#include <QLineEdit>

#include "ShellTreeView.h"

namespace korvanix {

TShellItemDelegate::TShellItemDelegate(TShellTreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

void TShellItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        tree_->CommitEditedName(index, line->text());
}

}  // namespace korvanix
