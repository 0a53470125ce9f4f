/*
 * Derives channel positions and padded row lengths from header values.
 */
#include "convert/bitmap/PixelFormat.h"

#include <bit>

namespace korvanix {

ChannelMask MakeChannelMask(std::uint32_t mask) {
    ChannelMask channel;
    channel.mask = mask;
    if (mask != 0) {
        channel.shift = std::countr_zero(mask);
        // 0x07E0 gives 32 - 21 - 5 = 6 bits.
        channel.bits = 32 - std::countl_zero(mask) - channel.shift;
    }
    return channel;
}

std::uint64_t RowSize(std::uint64_t width, int bitCount) {
    return ((width * std::uint64_t(bitCount) + 31) / 32) * 4;
}

}  // namespace korvanix
