// How the file tree shows its nodes: one column as wide as its widest name,
// scrolled sideways where needed; connecting lines; the node a context menu
// was opened on.
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "ShellTreeView.h"

namespace korvanix {

namespace {

constexpr int kButtonHalfWidth = 5;  // half the expand button, left free by the lines

// A dotted line, one pixel in two, as the desktop control draws them.
void DottedLine(QPainter& painter, QPoint from, QPoint to) {
    const QPoint step = from.x() == to.x() ? QPoint(0, 2) : QPoint(2, 0);
    for (QPoint at = from; at.x() <= to.x() && at.y() <= to.y(); at += step)
        painter.drawPoint(at);
}

int DepthOf(const QTreeWidgetItem* item) {
    int depth = 0;
    for (item = item->parent(); item != nullptr; item = item->parent())
        ++depth;
    return depth;
}

bool HasNextSibling(const QTreeWidgetItem* item) {
    const QTreeWidgetItem* parent = item->parent();
    return parent != nullptr && parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) < parent->childCount() - 1;
}

}  // namespace

// The column takes the width of its widest name, but never less than the
// view, so that a row's highlight spans the view.
void TShellTreeView::SizeColumnToContents() {
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setMinimumSectionSize(viewport()->width());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

void TShellTreeView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

void TShellTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The row is in view; now its name. Where it starts off the view, it is
    // brought to the left edge with its expand button.
    const QRect item = visualRect(index);
    const int left = item.left() - indentation();
    const int textEnd = item.left() + std::min(item.width(), viewport()->width() / 2);
    if (left < 0 || textEnd > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
}

void TShellTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    QTreeWidget::drawBranches(painter, rect, index);
    const QTreeWidgetItem* item = itemFromIndex(index);
    const int depth = item != nullptr ? DepthOf(item) : 0;
    if (depth == 0)
        return;  // no lines at the top level
    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    const int indent = indentation();
    const int middle = rect.top() + rect.height() / 2;
    // The node's own cell: up to the parent, across to the node, and down
    // to the next sibling.
    const int ownX = rect.right() + 1 - indent + indent / 2;
    const bool button = HasChildrenMark(item);
    const int gap = button ? kButtonHalfWidth : 0;
    DottedLine(*painter, QPoint(ownX, rect.top()), QPoint(ownX, middle - gap));
    DottedLine(*painter, QPoint(ownX + gap, middle), QPoint(rect.right(), middle));
    if (HasNextSibling(item))
        DottedLine(*painter, QPoint(ownX, middle + gap), QPoint(ownX, rect.bottom()));
    // The cells of the ancestors below the top level: a line through where
    // an ancestor has siblings after it.
    int x = ownX - indent;
    for (const QTreeWidgetItem* ancestor = item->parent(); ancestor != nullptr && ancestor->parent() != nullptr;
         ancestor = ancestor->parent(), x -= indent)
        if (HasNextSibling(ancestor))
            DottedLine(*painter, QPoint(x, rect.top()), QPoint(x, rect.bottom()));
    painter->restore();
}

QTreeWidgetItem* TShellTreeView::MenuTarget() const {
    return menuTarget_.isValid() ? itemFromIndex(menuTarget_) : nullptr;
}

}  // namespace korvanix
