#include "Canvas.h"

#include <memory>

#include "Bitmap.h"
#include "ImageData.h"
#include "Stretch.h"

namespace korvanix {

TColor TCanvas::Pixel(int x, int y) const {
    return owner_.Pixel(x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    owner_.SetPixel(x, y, color);
}

void TCanvas::StretchDraw(const TRect& rect, const TBitmap& source) {
    if (source.Empty())
        return;
    // Holding the source's pixels makes a surface drawn onto itself take its
    // own copy first.
    const std::shared_ptr<ImageData> pixels = source.image_;
    // Our stand-in display has 32 bits per pixel: HALFTONE (for displays of
    // 8 bits or fewer) never applies, and a source's palette would alter
    // colours only on a palette display, so none is realised. Every source
    // pixel is copied: the source is never drawn transparently.
    if (!IsMonochrome(source))
        stretchMode_ = COLORONCOLOR;
    if (owner_.Empty())
        return;
    owner_.OwnPixels();
    if (stretchMode_ == BLACKONWHITE)
        StretchBlackOnWhite(*pixels, *owner_.image_, rect);
    else
        StretchColorOnColor(*pixels, *owner_.image_, rect);
}

void TCanvas::CopyRect(const TRect& destination, const TCanvas& source, const TRect& sourceRect) {
    const TBitmap& from = source.owner_;
    if (from.Empty() || owner_.Empty())
        return;
    const std::shared_ptr<ImageData> pixels = from.image_;
    owner_.OwnPixels();
    ImageData& to = *owner_.image_;
    const int w = std::min(destination.Width(), sourceRect.Width());
    const int h = std::min(destination.Height(), sourceRect.Height());
    const bool toMonochrome = to.bitCount == 1;
    const std::uint32_t background = pixels->Encode(ResolveColor(source.backgroundColor_));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = sourceRect.left + x, sy = sourceRect.top + y;
            const int dx = destination.left + x, dy = destination.top + y;
            if (!pixels->Contains(sx, sy) || !to.Contains(dx, dy))
                continue;
            if (toMonochrome)
                to.StoreRaw(dx, dy, pixels->RawPixel(sx, sy) == background ? 1 : 0);
            else
                to.StoreRaw(dx, dy, to.Encode(pixels->Pixel(sx, sy)));
        }
    }
}

}  // namespace korvanix
