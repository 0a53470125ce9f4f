// Where a picture view draws its picture: stretched to fit while keeping the
// picture's proportions, against the view's top-left corner (not centred).
#pragma once

#include <QRect>
#include <QSize>

namespace korvanix {

// picture: the picture's size in pixels; view: the view's client size.
// An empty picture gets the whole view.
QRect StretchProportionalRect(QSize picture, QSize view);

}  // namespace korvanix
