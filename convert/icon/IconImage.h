// IconImage: what a TIcon holds: a colour image in the display's format and
// a one-bit AND mask of the same size (1 = transparent).
#pragma once

#include "convert/image/Bitmap.h"

namespace korvanix {

struct IconImage {
    TBitmap color;
    TBitmap mask;
};

}  // namespace korvanix
