// The sizes an icon is made in: square, 16, 32, 48 or 64 pixels a side.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "convert/image/PixelSize.h"

namespace korvanix {

inline constexpr std::array<int, 4> kIconSides = {16, 32, 48, 64};

inline bool IsIconSide(int side) {
    return std::find(kIconSides.begin(), kIconSides.end(), side) != kIconSides.end();
}

// The sides joined by separator: "16|32|48|64".
inline std::string IconSidesJoined(const std::string& separator) {
    std::string joined;
    for (const int side : kIconSides)
        joined += (joined.empty() ? "" : separator) + std::to_string(side);
    return joined;
}

// The sides as a sentence says them: "16, 32, 48 or 64".
inline std::string IconSidesInWords() {
    std::string words;
    for (std::size_t i = 0; i < kIconSides.size(); ++i)
        words += (i == 0 ? "" : i + 1 == kIconSides.size() ? " or " : ", ") + std::to_string(kIconSides[i]);
    return words;
}

// Every icon size, in the order of kIconSides: what the window reads a
// picture for.
inline std::vector<PixelSize> WindowIconSizes() {
    std::vector<PixelSize> sizes;
    for (const int side : kIconSides)
        sizes.push_back(PixelSize{side, side});
    return sizes;
}

}  // namespace korvanix
