// Turning the source bitmap into a square icon of the current target size.
#pragma once

#include "convert/icon/Icon.h"
#include "convert/image/Bitmap.h"

namespace korvanix {

// Scales the source to iconWidth x iconHeight, makes every pixel of the
// source's transparent colour transparent and returns the icon. The source
// keeps its pixels, size and transparent colour.
TIcon CreateIconFromBitmap(TBitmap& source, int iconWidth, int iconHeight);

}  // namespace korvanix
