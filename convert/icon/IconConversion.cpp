#include "convert/icon/IconConversion.h"

#include "convert/image/Canvas.h"

namespace korvanix {

namespace {

// Pixels equal to the snapshot's transparent colour become 1 in a one-bit
// image of the same size; all others 0.
TBitmap MakeMask(TBitmap& snapshot) {
    const int w = snapshot.Width(), h = snapshot.Height();
    TBitmap mask = TBitmap::CreateMonochrome(w, h);
    TCanvas& surface = snapshot.Canvas();
    const TColor previous = surface.BackgroundColor();
    surface.SetBackgroundColor(snapshot.TransparentColor());
    mask.Canvas().CopyRect(TRect{0, 0, w, h}, surface, TRect{0, 0, w, h});
    surface.SetBackgroundColor(previous);
    return mask;
}

}  // namespace

TIcon CreateIconFromBitmap(TBitmap& source, int iconWidth, int iconHeight) {
    const int w = iconWidth, h = iconHeight;

    TBitmap color;
    color.SetWidth(w);
    color.SetHeight(h);
    color.Canvas().StretchDraw(TRect{0, 0, w, h}, source);

    color.SetTransparentColor(source.TransparentColor());
    const TColor key = color.TransparentColor() & 0x00FFFFFF;

    // The snapshot keeps the scaled picture: the first blackened pixel gives
    // the colour image pixels of its own.
    TBitmap snapshot(color);
    TCanvas& surface = color.Canvas();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (surface.Pixel(x, y) == key)
                surface.SetPixel(x, y, clBlack);

    const TBitmap mask = MakeMask(snapshot);
    TIcon icon;
    icon.SetImage(IconFromParts(color, mask));
    return icon;
}

}  // namespace korvanix
