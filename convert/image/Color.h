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

// Packing and unpacking the three channels of a plain colour.
inline TColor RgbToColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return TColor(red) | (TColor(green) << 8) | (TColor(blue) << 16);
}
inline std::uint8_t RedOf(TColor c) {
    return std::uint8_t(c);
}
inline std::uint8_t GreenOf(TColor c) {
    return std::uint8_t(c >> 8);
}
inline std::uint8_t BlueOf(TColor c) {
    return std::uint8_t(c >> 16);
}

// A plain colour as a pixel of the 32-bit display format: blue in the low
// byte, then green and red, the top byte 0 (the byte order of 0xAARRGGBB).
inline std::uint32_t ColorToPixel32(TColor c) {
    return std::uint32_t(BlueOf(c)) | (std::uint32_t(GreenOf(c)) << 8) | (std::uint32_t(RedOf(c)) << 16);
}

// Turns a system colour (negative value) into its table entry, or black when
// the index lies beyond the table; any other value resolves to itself.
TColor ResolveColor(TColor value);

}  // namespace korvanix
