// TIcon: holds one icon made of a colour image and a one-bit AND mask
// (1 = transparent), or nothing. Copies share the icon.
#pragma once

#include <memory>

#include "convert/image/Bitmap.h"
#include "convert/image/Color.h"

namespace korvanix {

struct IconImage;  // colour image and mask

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
    void SetImage(std::shared_ptr<IconImage> image);
    // The colour image and mask; null when empty.
    const std::shared_ptr<IconImage>& Image() const { return image_; }

private:
    std::shared_ptr<IconImage> image_;
};

// Builds an icon from a colour image and a mask of the same size; holds copies
// of both. Yields null on failure and raises nothing.
std::shared_ptr<IconImage> IconFromParts(const TBitmap& color, const TBitmap& mask);

}  // namespace korvanix
