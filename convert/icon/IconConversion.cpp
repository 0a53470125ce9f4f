#include "convert/icon/IconConversion.h"

#include "convert/image/Canvas.h"

namespace korvanix {

namespace {

// Pixels equal to the picture's transparent colour become 1 in a one-bit
// image of the same size; all others 0.
TBitmap MakeMask(TBitmap& picture) {
    const int w = picture.Width(), h = picture.Height();
    TBitmap mask = TBitmap::CreateMonochrome(w, h);
    TCanvas& surface = picture.Canvas();
    const TColor previous = surface.BackgroundColor();
    surface.SetBackgroundColor(picture.TransparentColor());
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

    // The mask is made from the scaled picture before its key pixels are
    // blackened, as from a snapshot of it.
    const TBitmap mask = MakeMask(color);
    color.ReplaceColor(key, clBlack);

    TIcon icon;
    icon.SetImage(IconFromParts(color, mask));
    return icon;
}

}  // namespace korvanix
