// IconImage: what a TIcon holds: a colour image in the display's format, a
// one-bit AND mask of the same size (1 = transparent) and, once encoded, the
// icon file's bytes, shared by every TIcon that holds this icon.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "Bitmap.h"

namespace korvanix {

struct IconImage {
    TBitmap colour;
    TBitmap mask;

    std::mutex fileBytesLock;
    std::optional<std::vector<std::uint8_t>> fileBytes;
};

}  // namespace korvanix
