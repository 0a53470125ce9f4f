/*
 * Each image pixel is looked up, not computed: one list gives the source column for every target
 * column, another the source row for every target row, and the loops copy the pixel where the two
 * meet.
 */
#include "ui/window/BitmapSampling.h"

#include <vector>

#include "convert/image/Stretch.h"
#include "ui/window/ColorToRgb.h"

namespace korvanix {

QImage SampleDrawing(const SampledPicture& picture, QSize size) {
    if (picture.DrawnWidth() <= 0 || picture.DrawnHeight() <= 0 || size.isEmpty())
        return {};

    const std::vector<int> columns = SampleIndices(picture.DrawnWidth(), size.width());
    const std::vector<int> rows = SampleIndices(picture.DrawnHeight(), size.height());
    // RGB32 holds one 32-bit value per pixel, so a scan line can be written as an array of QRgb.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sourceRow = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < size.width(); ++x)
            line[x] = ColorToRgb(picture.DrawnPixel(columns[static_cast<std::size_t>(x)], sourceRow));
    }
    return image;
}

}  // namespace korvanix
