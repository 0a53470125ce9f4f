// Decoding of BI_RLE8 and BI_RLE4 pixel data into indexed pixel storage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ImageData.h"

namespace korvanix {

// Decodes size bytes of run-length data into image: an 8-bit image for
// BI_RLE8 or a 4-bit image for BI_RLE4, stored bottom row first, its storage
// zeroed. Only the pixels a code sets are written; the others keep index 0.
// Codes that reach past a row or outside the picture are dropped; data that
// stops early ends the picture there. Every code consumes input, so decoding
// ends on any byte sequence.
void DecodeRunLength(const std::uint8_t* data, std::size_t size, ImageData& image);

}  // namespace korvanix
