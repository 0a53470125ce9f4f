/*
 * Fits a picture into a view by filling one side first and falling back to the other when the
 * result overflows.
 */
#include "ui/common/ViewRect.h"

namespace korvanix {

QRect StretchProportionalRect(QSize picture, QSize view) {
    const int w = picture.width();
    const int h = picture.height();
    const int cw = view.width();
    const int ch = view.height();
    if (w <= 0 || h <= 0)
        return QRect(0, 0, cw, ch);

    const double aspect = static_cast<double>(w) / h;
    int width = 0;
    int height = 0;
    if (w > h) {
        width = cw;
        height = static_cast<int>(cw / aspect);
        // A 200x100 picture in a 300x100 view first gets 300x150, which is too high, and ends as
        // 200x100.
        if (height > ch) {
            height = ch;
            width = static_cast<int>(ch * aspect);
        }
    } else {
        height = ch;
        width = static_cast<int>(ch * aspect);
        if (width > cw) {
            width = cw;
            height = static_cast<int>(cw / aspect);
        }
    }
    return QRect(0, 0, width, height);
}

}  // namespace korvanix
