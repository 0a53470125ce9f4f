// A run-length picture held whole: the colour indexes of the stretches of
// each row that its codes reach.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/image/ImageData.h"
#include "convert/image/PackedPixels.h"

namespace korvanix {

// The colour index of pixel i of a run or literal of the run-length codes:
// RLE8 one byte each; RLE4 one nibble each, high first, a run's value
// repeating its two nibbles.
inline std::uint8_t RunIndex(int bitCount, std::uint8_t value, std::uint32_t i) {
    return bitCount == 8 ? value : std::uint8_t(ReadPacked(&value, int(i & 1), 4));
}
inline std::uint8_t LiteralIndex(int bitCount, const std::uint8_t* data, std::uint32_t i) {
    return std::uint8_t(ReadPacked(data, int(i), bitCount));
}

// Decodes a whole run-length stream (bitCount 8: BI_RLE8, 4: BI_RLE4) into
// image, whose size is set: its storage holds one colour index per byte for
// the stretch of each row that the codes reach, and nothing for the rest.
// Raises EOutOfMemory when the memory for those stretches cannot be had.
void DecodeRunLength(const std::uint8_t* data, std::size_t size, int bitCount, ImageData& image);

}  // namespace korvanix
