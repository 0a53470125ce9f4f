// Reading and writing one pixel of a stored row, and turning a channel of a
// 16- or 32-bit pixel into 8 bits and back. Inline, even where instrumented
// builds would rather call them: every pixel a conversion touches goes
// through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/LittleEndian.h"
#include "convert/bitmap/PixelFormat.h"

namespace korvanix {

// An n-bit channel value becomes 8 bits: narrower values repeat their bits
// downwards (5 bits: (v<<3)|(v>>2)), wider ones keep their top 8 bits.
inline std::uint8_t WidenChannel(std::uint32_t pixel, const ChannelMask& channel) {
    if (channel.bits == 0)
        return 0;
    const std::uint32_t value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits >= 8)
        return std::uint8_t(value >> (channel.bits - 8));
    std::uint32_t result = 0;
    for (int position = 8 - channel.bits; position > -channel.bits; position -= channel.bits)
        result |= position >= 0 ? value << position : value >> -position;
    return std::uint8_t(result);
}

inline std::uint32_t NarrowChannel(std::uint8_t value, const ChannelMask& channel) {
    if (channel.bits == 0)
        return 0;
    const std::uint32_t scaled =
        channel.bits >= 8 ? std::uint32_t(value) << (channel.bits - 8) : std::uint32_t(value) >> (8 - channel.bits);
    return (scaled << channel.shift) & channel.mask;
}

// Pixel x of a row of bitCount-bit pixels (1-bit: leftmost in the highest
// bit; several bytes: least significant byte first).
[[gnu::always_inline]] inline std::uint32_t ReadPacked(const std::uint8_t* row, int x, int bitCount) {
    switch (bitCount) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        case 8:
            return row[x];
        case 16:
            return LoadLittle(row + 2 * x, 2);
        case 24:
            return LoadLittle(row + 3 * x, 3);
        default:
            return LoadLittle(row + 4 * x, 4);
    }
}

[[gnu::always_inline]] inline void WritePacked(std::uint8_t* row, int x, int bitCount, std::uint32_t value) {
    switch (bitCount) {
        case 1: {
            const std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
            row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
            break;
        }
        case 4: {
            std::uint8_t& byte = row[x >> 1];
            byte = (x & 1) ? std::uint8_t((byte & 0xF0) | (value & 0x0F))
                           : std::uint8_t((byte & 0x0F) | ((value & 0x0F) << 4));
            break;
        }
        case 8:
            row[x] = std::uint8_t(value);
            break;
        case 16:
            StoreLittle(row + 2 * x, value, 2);
            break;
        case 24:
            StoreLittle(row + 3 * x, value, 3);
            break;
        default:
            StoreLittle(row + 4 * x, value, 4);
            break;
    }
}

}  // namespace korvanix
