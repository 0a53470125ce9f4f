#include "BitmapSampling.h"

#include <vector>

#include "ColorToRgb.h"
#include "convert/sampling/Stretch.h"

namespace korvanix {

QImage SampleBitmap(const TBitmap& bitmap, QSize size) {
    if (bitmap.Empty() || bitmap.Width() <= 0 || bitmap.Height() <= 0 || size.isEmpty())
        return {};

    const std::vector<int> columns = SampleIndices(bitmap.Width(), size.width());
    const std::vector<int> rows = SampleIndices(bitmap.Height(), size.height());
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int sourceRow = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < size.width(); ++x)
            line[x] = ColorToRgb(bitmap.Pixel(columns[static_cast<std::size_t>(x)], sourceRow));
    }
    return image;
}

}  // namespace korvanix
