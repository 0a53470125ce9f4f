#include "convert/image/Canvas.h"

#include <algorithm>
#include <memory>

#include "convert/image/Bitmap.h"
#include "convert/image/ImageData.h"
#include "convert/image/Stretch.h"

namespace korvanix {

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

namespace {

// Pixels of a display-format row that equal the background become 1 bits,
// all others 0 bits; the unused top byte of each pixel takes no part.
void CopyDisplayRowOntoBits(const std::uint8_t* from, int fromX, std::uint8_t* to, int toX, int count,
                            std::uint32_t background) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t pixel = ReadPacked(from, fromX + i, 32) & 0x00FFFFFF;
        WritePacked(to, toX + i, 1, pixel == background ? 1 : 0);
    }
}

}  // namespace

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
    // Only offsets that fall inside both images are copied.
    const int firstX = std::max({0, -sourceRect.left, -destination.left});
    const int endX = std::min({w, pixels->width - sourceRect.left, to.width - destination.left});
    const int firstY = std::max({0, -sourceRect.top, -destination.top});
    const int endY = std::min({h, pixels->height - sourceRect.top, to.height - destination.top});
    const bool displayOntoBits =
        toMonochrome && to.HoldsEverything() && pixels->InDisplayFormat() && pixels->HoldsEverything();
    for (int y = firstY; y < endY; ++y) {
        const int sy = sourceRect.top + y, dy = destination.top + y;
        if (displayOntoBits) {
            CopyDisplayRowOntoBits(pixels->Row(sy), sourceRect.left + firstX, to.Row(dy), destination.left + firstX,
                                   endX - firstX, background);
            continue;
        }
        for (int x = firstX; x < endX; ++x) {
            const int sx = sourceRect.left + x, dx = destination.left + x;
            if (toMonochrome)
                to.StoreRaw(dx, dy, pixels->RawPixel(sx, sy) == background ? 1 : 0);
            else
                to.StoreRaw(dx, dy, to.Encode(pixels->Pixel(sx, sy)));
        }
    }
}

}  // namespace korvanix
