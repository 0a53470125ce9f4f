// Where the main window goes when first shown: centred on the whole desktop
// (all monitors together), never left of its left edge nor above its top.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace korvanix {

QPoint CentredPosition(const QRect& desktop, QSize window);

}  // namespace korvanix
