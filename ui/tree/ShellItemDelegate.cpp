#include "ShellItemDelegate.h"

#include <QLineEdit>

#include "ShellTreeView.h"

namespace korvanix {

TShellItemDelegate::TShellItemDelegate(TShellTreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

void TShellItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    if (tree_->IsMenuTarget(index))
        shown.state |= QStyle::State_Selected | QStyle::State_Active;
    QStyledItemDelegate::paint(painter, shown, index);
}

void TShellItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        tree_->CommitEditedName(index, line->text());
}

}  // namespace korvanix
