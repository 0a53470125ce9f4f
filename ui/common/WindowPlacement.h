// Where a window goes when first shown: centred on an area of the desktop,
// never left of its left edge nor above its top edge, by its whole frame.
#pragma once

#include <functional>

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace korvanix {

QPoint CentredPosition(const QRect& desktop, QSize window);

// Room a window manager's frame (title bar and borders) may take around a
// window that it has not framed yet, for sizing a window to fit a screen.
constexpr int kFrameAllowance = 48;

// Centres the top-level window, frame included, on the area now. The window
// system puts its frame around a window only once it is mapped, so the
// window is centred again each time its frame's size changes, until the user
// first handles the window or moves it.
void CentreByFrame(QWidget& window, std::function<QRect()> area);

}  // namespace korvanix
