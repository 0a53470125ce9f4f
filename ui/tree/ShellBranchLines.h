// The dotted lines of the file tree that join each node below the top level
// to its parent and its siblings, as the desktop's tree control draws them.
#pragma once

#include <QRect>

class QPainter;

namespace korvanix {

class TShellTreeNode;

// Draws the lines in the branch cells (rect) left of the node's row. The
// middle of the node's own cell is left free for the expand button when
// `button` is set; top-level nodes get no lines.
void DrawBranchLines(QPainter& painter, const QRect& rect, const TShellTreeNode& node, int indentation, bool button);

}  // namespace korvanix
