// TIcon: holds one icon made of a colour image and a one-bit AND mask
// (1 = transparent), or nothing. Copies share the icon and its cached file bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Color.h"

namespace korvanix {

struct IconImage;  // colour image, mask and cached file bytes

class TIcon {
public:
    TIcon();  // holds no icon; draws transparently
    bool Empty() const;
    int Width() const;   // 0 when empty
    int Height() const;  // 0 when empty

    // The colour image's pixel (transparent pixels are black), 0x00BBGGRR.
    TColor ColorPixel(int x, int y) const;
    // The mask's bit at (x, y): true where the background shows through.
    bool IsTransparent(int x, int y) const;

    // Takes ownership of an icon made from parts (null: holds no icon).
    void SetHandle(std::shared_ptr<IconImage> icon);
    const std::shared_ptr<IconImage>& Handle() const { return icon_; }

private:
    std::shared_ptr<IconImage> icon_;
};

// Builds an icon from a colour image and a mask of the same size; holds copies
// of both. Yields null on failure and raises nothing.
std::shared_ptr<IconImage> IconFromParts(const TBitmap& colour, const TBitmap& mask);

}  // namespace korvanix
