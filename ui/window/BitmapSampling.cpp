#include "BitmapSampling.h"

#include <vector>

#include "ColorToRgb.h"
#include "convert/sampling/Stretch.h"

namespace korvanix {

namespace {

// Source coordinate for each destination coordinate: the source pixel under
// the destination pixel's centre, as the conversion's stretch takes it.
std::vector<int> SampleCoordinates(int sourceLength, int targetLength) {
    std::vector<int> coordinates(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i)
        coordinates[static_cast<std::size_t>(i)] = Sample(i, sourceLength, targetLength);
    return coordinates;
}

}  // namespace

QImage SampleDrawing(const SampledPicture& picture, QSize size) {
    if (picture.DrawnWidth() <= 0 || picture.DrawnHeight() <= 0 || size.isEmpty())
        return {};

    const std::vector<int> columns = SampleCoordinates(picture.DrawnWidth(), size.width());
    const std::vector<int> rows = SampleCoordinates(picture.DrawnHeight(), size.height());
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
