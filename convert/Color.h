// Colour values: 0x00BBGGRR in the low three bytes, with flag values and
// system colours (negative values).
#pragma once

#include <cstdint>

namespace korvanix {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor kPaletteRelativeFlag = 0x02000000;
inline constexpr TColor kInvalidColor = 0xFFFFFFFF;  // a pixel read outside an image

// Turns a system colour (negative value) into its table entry, or black when
// the index lies beyond the table; any other value resolves to itself.
TColor ResolveColor(TColor value);

}  // namespace korvanix
