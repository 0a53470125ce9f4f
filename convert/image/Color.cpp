#include "convert/image/Color.h"

#include <array>

namespace korvanix {

namespace {

// Our desktop's system colours (0x00BBGGRR), indexed by a system colour's low
// byte: scroll bar, desktop, captions, menus, window, frames, text, buttons,
// highlights, tool tips and the flat-menu colours.
constexpr std::array<TColor, 31> kSystemColors = {
    0x00C8C8C8, 0x00A0783C, 0x00D77800, 0x00DBCDBF, 0x00F0F0F0, 0x00FFFFFF, 0x00646464, 0x00000000,
    0x00000000, 0x00000000, 0x00B4B4B4, 0x00FCF7F4, 0x00ABABAB, 0x00D77800, 0x00FFFFFF, 0x00F0F0F0,
    0x00A0A0A0, 0x006D6D6D, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00696969, 0x00E3E3E3, 0x00000000,
    0x00E1FFFF, 0x00B5B5B5, 0x00CC6600, 0x00EAD1B9, 0x00F2E4D7, 0x00D77800, 0x00F0F0F0,
};

}  // namespace

TColor ResolveColor(TColor value) {
    if ((value & 0x80000000u) == 0)
        return value;
    const std::size_t index = value & 0xFF;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
}

}  // namespace korvanix
