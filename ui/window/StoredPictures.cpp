#include "StoredPictures.h"

#include <cstdint>

#include <QFile>

#include "Bitmap.h"
#include "IconConversion.h"
#include "IconToImage.h"

namespace korvanix {

namespace {
constexpr int kImageListCount = 5;
constexpr int kWindowIconSizes[] = {128, 64, 48, 32, 24, 16};
}  // namespace

QImage GlyphFromBitmapResource(const QString& resourcePath) {
    QFile file(resourcePath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    TBitmap bitmap;
    bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    return IconToImage(CreateIconFromBitmap(bitmap, kGlyphSize, kGlyphSize));
}

QVector<QImage> LoadImageList1() {
    QVector<QImage> images;
    for (int i = 0; i < kImageListCount; ++i)
        images.append(GlyphFromBitmapResource(QStringLiteral(":/assets/imagelist/%1.bmp").arg(i)));
    return images;
}

QImage LoadClearAllGlyph() { return GlyphFromBitmapResource(QStringLiteral(":/assets/glyphs/clear.bmp")); }

QIcon LoadWindowIcon() {
    QIcon icon;
    for (int size : kWindowIconSizes)
        icon.addFile(QStringLiteral(":/assets/icon/korvanix-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace korvanix
