#include "ui/tree/ShellBranchLines.h"

#include <QPainter>

#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

namespace {

constexpr int kButtonHalfWidth = 5;  // half the expand button, left free by the lines

// A dotted line, one pixel in two.
void DottedLine(QPainter& painter, QPoint from, QPoint to) {
    const QPoint step = from.x() == to.x() ? QPoint(0, 2) : QPoint(2, 0);
    for (QPoint at = from; at.x() <= to.x() && at.y() <= to.y(); at += step)
        painter.drawPoint(at);
}

bool HasNextSibling(const TShellTreeNode* node) {
    const TShellTreeNode* parent = node->Parent();
    return parent != nullptr && node->Row() < parent->ChildCount() - 1;
}

}  // namespace

void DrawBranchLines(QPainter& painter, const QRect& rect, const TShellTreeNode& node, int indentation, bool button) {
    if (node.Parent() == nullptr)
        return;
    const int middle = rect.top() + rect.height() / 2;
    // The node's own cell: up to the parent, across to the node, and down
    // to the next sibling.
    const int ownX = rect.right() + 1 - indentation + indentation / 2;
    const int gap = button ? kButtonHalfWidth : 0;
    DottedLine(painter, QPoint(ownX, rect.top()), QPoint(ownX, middle - gap));
    DottedLine(painter, QPoint(ownX + gap, middle), QPoint(rect.right(), middle));
    if (HasNextSibling(&node))
        DottedLine(painter, QPoint(ownX, middle + gap), QPoint(ownX, rect.bottom()));
    // The cells of the ancestors below the top level: a line through where
    // an ancestor has siblings after it.
    int x = ownX - indentation;
    for (const TShellTreeNode* ancestor = node.Parent(); ancestor != nullptr && ancestor->Parent() != nullptr;
         ancestor = ancestor->Parent(), x -= indentation)
        if (HasNextSibling(ancestor))
            DottedLine(painter, QPoint(x, rect.top()), QPoint(x, rect.bottom()));
}

}  // namespace korvanix
