#include "convert/icon/Icon.h"

#include <utility>

#include "convert/icon/IconImage.h"
#include "convert/image/ImageData.h"

namespace korvanix {

TIcon::TIcon() = default;

bool TIcon::Empty() const {
    return !image_;
}

int TIcon::Width() const {
    return image_ ? image_->color.Width() : 0;
}

int TIcon::Height() const {
    return image_ ? image_->color.Height() : 0;
}

TColor TIcon::ColorPixel(int x, int y) const {
    return image_ ? image_->color.Pixel(x, y) : kInvalidColor;
}

bool TIcon::IsTransparent(int x, int y) const {
    if (!image_)
        return false;
    const ImageData* mask = image_->mask.Data();
    return mask && mask->Contains(x, y) && mask->RawPixel(x, y) == 1;
}

void TIcon::SetImage(std::shared_ptr<IconImage> image) {
    image_ = std::move(image);
}

namespace {

// The colour image in the display's 32-bit format: kept as it is when it
// already has that format, redrawn pixel by pixel otherwise.
TBitmap InDisplayFormat(const TBitmap& color) {
    const ImageData* data = color.Data();
    if (data->bitCount == 32 && !data->bitFields)
        return color;
    TBitmap converted;
    converted.SetWidth(color.Width());
    converted.SetHeight(color.Height());
    for (int y = 0; y < color.Height(); ++y)
        for (int x = 0; x < color.Width(); ++x)
            converted.SetPixel(x, y, color.Pixel(x, y));
    return converted;
}

// The mask as a one-bit image: white pixels (1) are transparent.
TBitmap AsOneBit(const TBitmap& mask) {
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

std::shared_ptr<IconImage> IconFromParts(const TBitmap& color, const TBitmap& mask) {
    if (color.Empty() || mask.Empty() || color.Width() != mask.Width() || color.Height() != mask.Height())
        return nullptr;
    try {
        auto icon = std::make_shared<IconImage>();
        icon->color = InDisplayFormat(color);
        icon->mask = AsOneBit(mask);
        return icon;
    } catch (...) {
        // Making an icon reports failure by making none.
        return nullptr;
    }
}

}  // namespace korvanix
