// The sizes an icon is made in: square, 16, 32, 48 or 64 pixels a side.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "convert/image/PixelSize.h"

namespace korvanix {

inline constexpr std::array<int, 4> kIconSides = {16, 32, 48, 64};

inline bool IsIconSide(int side) {
    return std::find(kIconSides.begin(), kIconSides.end(), side) != kIconSides.end();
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
