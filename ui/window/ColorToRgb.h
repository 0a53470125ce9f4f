// A colour value (0x00BBGGRR) as an opaque Qt colour.
#pragma once

#include <QRgb>

#include "Color.h"

namespace korvanix {

inline QRgb ColorToRgb(TColor colour) {
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace korvanix
