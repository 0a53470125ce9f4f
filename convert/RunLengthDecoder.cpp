#include "RunLengthDecoder.h"

#include <algorithm>
#include <cstring>

namespace korvanix {

namespace {

// Stores an index at column x of a 4-bit row: the high nibble holds the
// left pixel of each byte.
inline void StoreNibble(std::uint8_t* row, std::uint32_t x, std::uint32_t index)
{
    std::uint8_t& byte = row[x >> 1];
    byte = (x & 1) ? std::uint8_t((byte & 0xF0) | (index & 0x0F)) : std::uint8_t((byte & 0x0F) | (index << 4));
}

// Writes count pixels of an encoded run into row from x: one index for RLE8,
// the byte's two nibbles alternating (high first) for RLE4.
inline void WriteRun(std::uint8_t* row, std::uint32_t x, std::uint32_t count, std::uint8_t value, int bitCount)
{
    if (bitCount == 8) {
        std::memset(row + x, value, count);
        return;
    }
    const std::uint32_t pair[2] = {std::uint32_t(value >> 4), std::uint32_t(value & 0x0F)};
    for (std::uint32_t i = 0; i < count; ++i)
        StoreNibble(row, x + i, pair[i & 1]);
}

// Writes count pixels given literally by data (bytes for RLE8, nibbles high
// first for RLE4).
inline void WriteLiteral(std::uint8_t* row, std::uint32_t x, std::uint32_t count, const std::uint8_t* data,
                         int bitCount)
{
    if (bitCount == 8) {
        std::memcpy(row + x, data, count);
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i)
        StoreNibble(row, x + i, (i & 1) ? (data[i >> 1] & 0x0Fu) : std::uint32_t(data[i >> 1] >> 4));
}

}  // namespace

void DecodeRunLength(const std::uint8_t* data, std::size_t size, ImageData& image)
{
    const int bitCount = image.bitCount;
    const std::uint32_t width = std::uint32_t(image.width);
    const std::uint32_t height = std::uint32_t(image.height);
    std::uint8_t* const pixels = image.pixels.get();

    // x stays within 0..width: a position past the row's end drops every
    // pixel until the next end of line, so it need not grow further.
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint8_t* row = pixels;
    std::size_t p = 0;
    while (size - p >= 2) {
        const std::uint8_t first = data[p];
        const std::uint8_t second = data[p + 1];
        p += 2;
        if (first != 0) {
            const std::uint32_t count = std::min<std::uint32_t>(first, width - x);
            WriteRun(row, x, count, second, bitCount);
            x += count;
            continue;
        }
        switch (second) {
        case 0:  // end of line
            x = 0;
            if (++y >= height)
                return;
            row += image.rowSize;
            break;
        case 1:  // end of bitmap
            return;
        case 2:  // delta: move right and up
            if (size - p < 2)
                return;
            x = std::min<std::uint32_t>(x + data[p], width);
            y += data[p + 1];
            p += 2;
            if (y >= height)
                return;
            row = pixels + std::size_t(y) * image.rowSize;
            break;
        default: {  // absolute run, padded to a 16-bit boundary
            const std::size_t bytes = bitCount == 8 ? second : (second + 1u) / 2;
            const std::size_t present = std::min(bytes, size - p);
            const std::uint32_t given =
                bitCount == 8 ? std::uint32_t(present) : std::min<std::uint32_t>(second, std::uint32_t(present * 2));
            const std::uint32_t count = std::min(given, width - x);
            WriteLiteral(row, x, count, data + p, bitCount);
            if (present < bytes)
                return;
            x = std::min<std::uint32_t>(x + second, width);
            p += std::min(size - p, bytes + (bytes & 1));
            break;
        }
        }
    }
}

}  // namespace korvanix
