// The embedded pictures: five image-list glyphs and the Clear All glyph with
// their bottom-left colour transparent (drawn at twice the pixels on a screen
// of twice the density), and the window icon's sizes.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/window/StoredPictures.h"

namespace korvanix::test {
namespace {

void ExpectGlyph(const QImage& glyph) {
    ASSERT_EQ(glyph.deviceIndependentSize(), QSizeF(32, 32));
    const int pixels = qRound(32 * qApp->devicePixelRatio());
    ASSERT_EQ(glyph.size(), QSize(pixels, pixels)) << "drawn for the screen's density";
    EXPECT_EQ(qAlpha(glyph.pixel(0, pixels - 1)), 0) << "bottom-left colour is transparent";
    int opaque = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            opaque += qAlpha(glyph.pixel(x, y)) == 255 ? 1 : 0;
    EXPECT_GT(opaque, pixels * pixels / 10) << "the figure shows";
    EXPECT_LT(opaque, pixels * pixels) << "the background does not";
}

TEST(StoredPictures, ImageListHasFiveMaskedGlyphs) {
    const QVector<QImage> images = LoadImageList1();
    ASSERT_EQ(images.size(), 5);
    for (const QImage& image : images)
        ExpectGlyph(image);
    EXPECT_NE(images[0], images[2]) << "active and idle Convert glyphs differ";
    EXPECT_NE(images[3], images[4]) << "idle and active Save glyphs differ";
}

TEST(StoredPictures, ClearAllGlyphIsMasked) {
    ExpectGlyph(LoadClearAllGlyph());
}

TEST(StoredPictures, WindowIconHasEachSizeAndItsDoubleWithAlpha) {
    const QIcon icon = LoadWindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {256, 128, 96, 64, 48, 32, 24, 16}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
    }
}

}  // namespace
}  // namespace korvanix::test
