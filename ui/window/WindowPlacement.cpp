#include "WindowPlacement.h"

#include <algorithm>

namespace korvanix {

QPoint CentredPosition(const QRect& desktop, QSize window) {
    const int left = desktop.left() + desktop.width() / 2 - window.width() / 2;
    const int top = desktop.top() + desktop.height() / 2 - window.height() / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}

}  // namespace korvanix
