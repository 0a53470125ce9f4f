// Decoding of BI_RLE8 and BI_RLE4 pixel data into a 32-bit image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImageData.h"

namespace korvanix {

// Decodes size bytes of run-length data (bitCount 8: BI_RLE8, 4: BI_RLE4)
// into image, a 32-bit image stored bottom row first. colours holds the
// 32-bit pixel for each index (black beyond the colour table). Pixels that
// no code sets take colours[0]; codes that reach past a row or outside the
// picture are dropped; data that stops early ends the picture there. Every
// code consumes input, so decoding ends on any byte sequence.
void DecodeRunLength(const std::uint8_t* data, std::size_t size, int bitCount,
                     const std::uint32_t (&colours)[256], ImageData& image);

}  // namespace korvanix
