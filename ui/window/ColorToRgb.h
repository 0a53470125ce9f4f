// A colour value (0x00BBGGRR) as an opaque Qt colour.
#pragma once

#include <QRgb>

#include "convert/image/Color.h"

namespace korvanix {

// QRgb keeps the channels in the display pixel's byte order, alpha on top.
inline QRgb ColorToRgb(TColor color) {
    return 0xFF000000u | ColorToPixel32(color);
}

}  // namespace korvanix
