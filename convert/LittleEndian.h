// Numbers stored least significant byte first, as bitmap and icon files and
// their pixels hold them, read and written as one access (the machine is
// little-endian).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace korvanix {

static_assert(std::endian::native == std::endian::little, "file and pixel access assumes a little-endian machine");

// The count (1 to 4) bytes at bytes as one number. Three bytes are put
// together in registers: copied into a four-byte number in memory, they
// would be read back before the copy has landed, a stall on every 24-bit
// pixel.
[[gnu::always_inline]] inline std::uint32_t LoadLittle(const std::uint8_t* bytes, std::size_t count) {
    if (count == 3)
        return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, count);
    return value;
}

// The count (1 to 4) low bytes of value into bytes.
[[gnu::always_inline]] inline void StoreLittle(std::uint8_t* bytes, std::uint32_t value, std::size_t count) {
    std::memcpy(bytes, &value, count);
}

// The count (1 to 4) low bytes of value added to the end of out.
inline void AppendLittle(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t count) {
    const std::size_t at = out.size();
    out.resize(at + count);
    StoreLittle(out.data() + at, value, count);
}

}  // namespace korvanix
