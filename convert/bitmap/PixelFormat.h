// What a bitmap's headers say its pixels are: size, row order, bits per
// pixel, channel masks and colour table.
#pragma once

#include <array>
#include <cstdint>

namespace korvanix {

struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// One colour channel of a 16- or 32-bit pixel: where it sits and how wide it is.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;  // position of the mask's lowest bit
    int bits = 0;   // from the lowest to the highest bit of the mask
};

ChannelMask MakeChannelMask(std::uint32_t mask);

// Bytes of one stored row: rows end on a 4-byte boundary.
std::uint64_t RowSize(std::uint64_t width, int bitCount);

// What gives an image's pixels their meaning: size, row order, pixel
// format, channel masks and colour table.
struct ImageFormat {
    int width = 0;
    int height = 0;          // number of rows, always positive
    int bitCount = 0;        // 1, 4, 8, 16, 24 or 32
    bool topDown = false;    // rows stored top row first
    bool bitFields = false;  // 16/32 bits with their own colour masks
    ChannelMask red, green, blue;
    std::array<RgbQuad, 256> colors{};
    int colorCount = 0;
};

}  // namespace korvanix
