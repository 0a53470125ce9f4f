// Scales a bitmap into an image of a given size by whole-pixel sampling:
// rows and columns are repeated or dropped, colours are never blended. Only
// the sampled source pixels are read.
#pragma once

#include <QImage>
#include <QSize>

#include "convert/image/Bitmap.h"

namespace korvanix {

// An opaque image of the given size; a null image when the size or the
// bitmap is empty.
QImage SampleBitmap(const TBitmap& bitmap, QSize size);

}  // namespace korvanix
