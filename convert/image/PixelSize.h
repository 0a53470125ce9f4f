// The width and height of a picture to be made, in pixels.
#pragma once

namespace korvanix {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

}  // namespace korvanix
