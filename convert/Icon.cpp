#include "Icon.h"

#include <utility>

#include "IconImage.h"
#include "ImageData.h"

namespace korvanix {

TIcon::TIcon() = default;

bool TIcon::Empty() const
{
    return !icon_;
}

int TIcon::Width() const
{
    return icon_ ? icon_->colour.Width() : 0;
}

int TIcon::Height() const
{
    return icon_ ? icon_->colour.Height() : 0;
}

TColor TIcon::ColorPixel(int x, int y) const
{
    return icon_ ? icon_->colour.Pixel(x, y) : kInvalidColor;
}

bool TIcon::IsTransparent(int x, int y) const
{
    if (!icon_)
        return false;
    const ImageData* mask = icon_->mask.Data();
    return mask && mask->Contains(x, y) && mask->RawPixel(x, y) == 1;
}

void TIcon::SetHandle(std::shared_ptr<IconImage> icon)
{
    icon_ = std::move(icon);
}

namespace {

// The colour image in the display's 32-bit format: kept as it is when it
// already has that format, redrawn pixel by pixel otherwise.
TBitmap InDisplayFormat(const TBitmap& colour)
{
    const ImageData* data = colour.Data();
    if (data->bitCount == 32 && !data->bitFields)
        return colour;
    TBitmap converted;
    converted.SetWidth(colour.Width());
    converted.SetHeight(colour.Height());
    for (int y = 0; y < colour.Height(); ++y)
        for (int x = 0; x < colour.Width(); ++x)
            converted.SetPixel(x, y, colour.Pixel(x, y));
    return converted;
}

// The mask as a one-bit image: white pixels (1) are transparent.
TBitmap AsOneBit(const TBitmap& mask)
{
    if (mask.IsMonochrome())
        return mask;
    TBitmap converted = TBitmap::CreateMonochrome(mask.Width(), mask.Height());
    for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
            if (mask.Pixel(x, y) == clWhite)
                converted.SetPixel(x, y, clWhite);
    return converted;
}

}  // namespace

std::shared_ptr<IconImage> IconFromParts(const TBitmap& colour, const TBitmap& mask)
{
    if (colour.Empty() || mask.Empty() || colour.Width() != mask.Width() || colour.Height() != mask.Height())
        return nullptr;
    try {
        auto icon = std::make_shared<IconImage>();
        icon->colour = InDisplayFormat(colour);
        icon->mask = AsOneBit(mask);
        return icon;
    } catch (...) {
        // Making an icon reports failure by making none.
        return nullptr;
    }
}

}  // namespace korvanix
