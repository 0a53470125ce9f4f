/*
 * Adapts Qt's standard item drawing and editing to the tree's nodes. Painting and measuring both
 * pass through initStyleOption, so the busy marker is drawn and also counted in the width. Sizes
 * are kept in the nodes under a round number that this delegate hands out.
 */
#include "ui/tree/ShellItemDelegate.h"

#include <QLineEdit>

#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"

namespace korvanix {

TShellItemDelegate::TShellItemDelegate(TShellTreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

void TShellItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    // Active is set too, so that the highlight does not take on the look of a window without focus
    // while the menu is open.
    if (tree_->IsMenuTarget(index))
        shown.state |= QStyle::State_Selected | QStyle::State_Active;
    QStyledItemDelegate::paint(painter, shown, index);
}

void TShellItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const TShellTreeNode* node = tree_->NodeAt(index); node != nullptr && node->ShowsBusy())
        option->text += QString::fromLatin1(kBeingListedMarker);
}

void TShellItemDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    // The model is left untouched here; the tree gets the text and decides what becomes of the
    // name.
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        tree_->CommitEditedName(index, line->text());
}

QSize TShellItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const TShellTreeNode* node = tree_->NodeAt(index);
    if (node == nullptr)
        return QStyledItemDelegate::sizeHint(option, index);
    // Raising the round outdates every remembered size at once, without visiting the nodes: a size
    // stored under round 1 is no answer when round 2 is asked for.
    if (!(option.font == measuredFont_) || option.decorationSize != measuredIconSize_) {
        measuredFont_ = option.font;
        measuredIconSize_ = option.decorationSize;
        ++round_;
    }
    if (const std::optional<QSize> measured = node->MeasuredSize(round_))
        return *measured;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    node->RememberSize(size, round_);
    return size;
}

}  // namespace korvanix
