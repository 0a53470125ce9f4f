// TCanvas: the drawing surface of one TBitmap, with just the operations the
// conversion draws with: a stretch mode, stretch-drawing another image, pixel
// reads and writes, and a background colour for copies from a colour image
// onto a one-bit image. Every copy is a plain source copy (SRCCOPY).
#pragma once

#include "convert/image/Bitmap.h"
#include "convert/image/Color.h"

namespace korvanix {

struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

inline constexpr int BLACKONWHITE = 1;
inline constexpr int COLORONCOLOR = 3;

class TCanvas {
public:
    explicit TCanvas(TBitmap& owner) : owner_(owner) {}
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The colour that a copy onto a one-bit image turns into 1 (white).
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor color) { backgroundColor_ = color; }

    TColor Pixel(int x, int y) const { return owner_.Pixel(x, y); }  // kInvalidColor outside the image
    void SetPixel(int x, int y, TColor color);

    // Draws the whole of source into rect of this surface. A source that is
    // not monochrome switches the surface to COLORONCOLOR first; a monochrome
    // one keeps the surface's mode. A source without pixels draws nothing.
    // Destination pixel (x, y) of the rectangle takes source pixel
    // ((2x+1)*sw div 2W, (2y+1)*sh div 2H); under BLACKONWHITE an axis being
    // shrunk instead ANDs the colours of the source span that falls onto it.
    void StretchDraw(const TRect& rect, const TBitmap& source);

    // Copies an equally sized area of another surface onto this one. Onto a one-bit image a source pixel equal to the
    // source surface's background colour, compared in the source's own
    // pixel format, becomes 1 and every other pixel 0.
    void CopyRect(const TRect& destination, const TCanvas& source, const TRect& sourceRect);

private:
    TBitmap& owner_;
    // How StretchDraw combines source pixels: BLACKONWHITE (a new surface's
    // mode) ANDs the colours of the pixels that fall onto one destination
    // pixel when shrinking; COLORONCOLOR takes one of them.
    int stretchMode_ = BLACKONWHITE;
    TColor backgroundColor_ = clWhite;
};

}  // namespace korvanix
