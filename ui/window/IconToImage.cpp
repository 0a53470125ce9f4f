/*
 * Copies an icon pixel by pixel into an ARGB32 image, whose alpha channel takes over the role of
 * the icon's mask.
 */
#include "ui/window/IconToImage.h"

#include "ui/window/ColorToRgb.h"

namespace korvanix {

QImage IconToImage(const TIcon& icon) {
    if (icon.Empty() || icon.Width() <= 0 || icon.Height() <= 0)
        return {};

    QImage image(icon.Width(), icon.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < icon.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < icon.Width(); ++x) {
            if (icon.IsTransparent(x, y)) {
                // Colour is zeroed along with alpha, so nothing of the colour image remains under
                // the mask.
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            line[x] = ColorToRgb(icon.ColorPixel(x, y));
        }
    }
    return image;
}

}  // namespace korvanix
