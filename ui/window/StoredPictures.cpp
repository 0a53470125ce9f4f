/*
 * Loads embedded pictures from Qt resources. Glyph bitmaps pass through the icon conversion and
 * come back as images, which gives them their transparency; GlyphForScreens chooses the normal or
 * the double-size file before that, while the window icon's PNG files go straight into a QIcon.
 */
#include "ui/window/StoredPictures.h"

#include <cstdint>

#include <QFile>
#include <QGuiApplication>

#include "convert/icon/IconConversion.h"
#include "convert/image/Bitmap.h"
#include "ui/window/IconToImage.h"

namespace korvanix {

namespace {
constexpr int kImageListCount = 5;
constexpr int kWindowIconSizes[] = {256, 128, 96, 64, 48, 32, 24, 16};

// The stored glyph drawn for the screens' density: the one of twice the size
// where a screen has more than one device pixel per logical pixel.
QImage GlyphForScreens(const QString& name) {
    // The application's ratio is the highest of its screens, so one screen at 1.25 already selects
    // the @2x files.
    const bool dense = qApp != nullptr && qApp->devicePixelRatio() > 1.0;
    if (!dense)
        return GlyphFromBitmapResource(QStringLiteral(":/assets/%1.bmp").arg(name));
    QImage glyph = GlyphFromBitmapResource(QStringLiteral(":/assets/%1@2x.bmp").arg(name), 2 * kGlyphSize);
    // 64 device pixels at ratio 2 take 32 logical pixels, the same room as the plain glyph.
    glyph.setDevicePixelRatio(2.0);
    return glyph;
}

}  // namespace

QImage GlyphFromBitmapResource(const QString& resourcePath, int size) {
    QFile file(resourcePath);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    TBitmap bitmap;
    bitmap.LoadFromMemory(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    return IconToImage(CreateIconFromBitmap(bitmap, size, size));
}

QVector<QImage> LoadImageList1() {
    QVector<QImage> images;
    // The position in the list is also the file's name, 0 to 4.
    for (int i = 0; i < kImageListCount; ++i)
        images.append(GlyphForScreens(QStringLiteral("imagelist/%1").arg(i)));
    return images;
}

QImage LoadClearAllGlyph() {
    return GlyphForScreens(QStringLiteral("glyphs/clear"));
}

QIcon LoadWindowIcon() {
    QIcon icon;
    for (int size : kWindowIconSizes)
        icon.addFile(QStringLiteral(":/assets/icon/korvanix-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace korvanix
