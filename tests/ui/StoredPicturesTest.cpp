// The embedded pictures: five image-list glyphs and the Clear All glyph with
// their bottom-left colour transparent, and the window icon's six sizes.
#include <gtest/gtest.h>

#include "StoredPictures.h"

namespace korvanix::test {
namespace {

void ExpectGlyph(const QImage& glyph) {
    // Must be fatal: the pixel reads below assume 32 by 32. It ends just this helper, so the
    // caller goes on with its next glyph.
    ASSERT_EQ(glyph.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(glyph.pixel(0, 31)), 0) << "bottom-left colour is transparent";
    // Counts fully opaque pixels out of 1024. More than 100 rules out an image masked away
    // entirely, and fewer than 1024 one that was not masked at all.
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) opaque += qAlpha(glyph.pixel(x, y)) == 255 ? 1 : 0;
    EXPECT_GT(opaque, 100) << "the figure shows";
    EXPECT_LT(opaque, 32 * 32) << "the background does not";
}

TEST(StoredPictures, ImageListHasFiveMaskedGlyphs) {
    const QVector<QImage> images = LoadImageList1();
    ASSERT_EQ(images.size(), 5);
    for (const QImage& image : images) ExpectGlyph(image);
    EXPECT_NE(images[0], images[2]) << "active and idle Convert glyphs differ";
    EXPECT_NE(images[3], images[4]) << "idle and active Save glyphs differ";
}

TEST(StoredPictures, ClearAllGlyphIsMasked) { ExpectGlyph(LoadClearAllGlyph()); }

TEST(StoredPictures, WindowIconHasSixSizesWithAlpha) {
    const QIcon icon = LoadWindowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {128, 64, 48, 32, 24, 16}) {
        // Checked first, because an icon asked for a size it lacks may still return a pixmap made
        // from another one.
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_TRUE(image.hasAlphaChannel()) << size;
    }
}

}  // namespace
}  // namespace korvanix::test
