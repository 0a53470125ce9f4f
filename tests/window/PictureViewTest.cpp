// The picture views: where a picture is drawn, how a bitmap is sampled into
// the view, and how an icon shows its transparency.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "convert/icon/IconConversion.h"
#include "failure/Failure.h"
#include "tests/window/TestBitmaps.h"
#include "ui/common/ViewRect.h"
#include "ui/window/BitmapSampling.h"
#include "ui/window/IconToImage.h"
#include "ui/window/PictureView.h"

namespace korvanix::test {
namespace {

struct RectCase {
    int w, h;
    int expectedWidth, expectedHeight;
};

class ViewRectInSourceView : public ::testing::TestWithParam<RectCase> {};

TEST_P(ViewRectInSourceView, FitsKeepingProportionsFromTopLeft) {
    const RectCase& c = GetParam();
    EXPECT_EQ(StretchProportionalRect(QSize(c.w, c.h), QSize(186, 186)),
              QRect(0, 0, c.expectedWidth, c.expectedHeight));
}

INSTANTIATE_TEST_SUITE_P(Pictures, ViewRectInSourceView,
                         ::testing::Values(RectCase{16, 16, 186, 186},    // enlarged to fill
                                           RectCase{400, 300, 186, 139},  // reduced, along the top
                                           RectCase{1, 1000, 0, 186},     // too thin to draw
                                           RectCase{100, 50, 186, 93},    // wide
                                           RectCase{50, 100, 93, 186},    // tall
                                           RectCase{1000, 1, 186, 0}, RectCase{0, 0, 186, 186}));  // empty picture

TEST(ViewRect, NonSquareViewLimitsTheOtherSide) {
    // Wide picture in a flat view: the height limits, the width follows.
    EXPECT_EQ(StretchProportionalRect(QSize(200, 100), QSize(300, 50)), QRect(0, 0, 100, 50));
    // Tall picture in a narrow view: the width limits, the height follows.
    EXPECT_EQ(StretchProportionalRect(QSize(100, 200), QSize(50, 300)), QRect(0, 0, 50, 100));
}

TEST(BitmapSampling, RepeatsWholePixelsWithoutBlending) {
    QTemporaryDir dir;
    const QString path = dir.filePath("quarters.bmp");
    // 2 x 2: red, green / blue, white.
    WriteBmp24(path, 2, 2, [](int x, int y) -> std::uint32_t {
        static const std::uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
        return colours[y][x];
    });
    const SampledPicture picture = ReadSampledPictureFile(path.toStdString(), {}, [](int, int) {
        return PixelSize{5, 3};
    });

    const QImage image = SampleDrawing(picture, QSize(5, 3));
    ASSERT_EQ(image.size(), QSize(5, 3));
    // Each target pixel takes the source pixel under its centre.
    const QRgb r = qRgb(255, 0, 0), g = qRgb(0, 255, 0), b = qRgb(0, 0, 255), w = qRgb(255, 255, 255);
    const QRgb expected[3][5] = {{r, r, g, g, g}, {b, b, w, w, w}, {b, b, w, w, w}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y), expected[y][x]) << x << "," << y;
    // At another size the drawn pixels are sampled again.
    EXPECT_EQ(SampleDrawing(picture, QSize(10, 6)).pixel(9, 0), g);
    EXPECT_TRUE(SampleDrawing(SampledPicture(), QSize(5, 5)).isNull());
    EXPECT_TRUE(SampleDrawing(picture, QSize(0, 5)).isNull());
}

class PictureViewTest : public ::testing::Test {
protected:
    QString Write(const QString& name, int w, int h, std::uint32_t rgb = 0x336699) {
        const QString path = dir_.filePath(name);
        WriteBmp24(path, w, h, [rgb](int, int) { return rgb; });
        return path;
    }

    QTemporaryDir dir_;
    PictureView view_;
};

TEST_F(PictureViewTest, LargeBitmapIsSampledOnceToTheDrawnSize) {
    view_.resize(186, 186);
    view_.LoadBitmap(Write("large.bmp", 400, 300));
    EXPECT_TRUE(view_.HoldsBitmap());
    EXPECT_EQ(view_.PictureRect(), QRect(0, 0, 186, 139));
    EXPECT_EQ(view_.Rendered().size(), QSize(186, 139));
    EXPECT_EQ(view_.Rendered().pixel(100, 100), qRgb(0x33, 0x66, 0x99));
}

TEST_F(PictureViewTest, ThinBitmapDrawsNothing) {
    view_.resize(186, 186);
    view_.LoadBitmap(Write("thin.bmp", 1, 1000));
    EXPECT_TRUE(view_.HoldsBitmap());
    EXPECT_TRUE(view_.Rendered().isNull());
}

TEST_F(PictureViewTest, FailedLoadLeavesAnEmptyBitmap) {
    view_.resize(186, 186);
    view_.LoadBitmap(Write("good.bmp", 16, 16));
    const QString broken = dir_.filePath("broken.bmp");
    WriteNotABitmap(broken);
    EXPECT_THROW(view_.LoadBitmap(broken), EInvalidGraphic);
    EXPECT_TRUE(view_.HoldsBitmap());
    EXPECT_TRUE(view_.Bitmap().Empty());
    EXPECT_TRUE(view_.Rendered().isNull());
}

TEST_F(PictureViewTest, IconShowsAtItsOwnSizeWithTransparency) {
    // Blue everywhere but a red square; the blue bottom-left colour is transparent.
    const QString path = dir_.filePath("spot.bmp");
    WriteBmp24(path, 32, 32, [](int x, int y) -> std::uint32_t {
        return (x >= 8 && x < 24 && y >= 8 && y < 24) ? 0xFF0000 : 0x0000FF;
    });
    TBitmap bitmap;
    bitmap.LoadFromFile(path.toStdString());

    view_.resize(48, 48);
    view_.SetIcon(CreateIconFromBitmap(bitmap, 48, 48));
    EXPECT_TRUE(view_.HoldsIcon());
    EXPECT_EQ(view_.PictureRect(), QRect(0, 0, 48, 48));
    const QImage& shown = view_.Rendered();
    ASSERT_EQ(shown.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(shown.pixel(0, 47)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 0);
    EXPECT_EQ(shown.pixel(24, 24), qRgb(255, 0, 0));

    view_.Clear();
    EXPECT_FALSE(view_.HasPicture());
    EXPECT_TRUE(view_.Icon().Empty());
    EXPECT_TRUE(view_.Rendered().isNull());
}

// Run by its own test entry with a scale factor of 2.
TEST(HighDensity, SourceViewSamplesTheBitmapAtDevicePixels) {
    if (qApp->devicePixelRatio() != 2.0)
        GTEST_SKIP() << "needs a screen of device pixel ratio 2";
    QTemporaryDir dir;
    const QString path = dir.filePath("stripes.bmp");
    // Columns alternate black and white: one stripe per device pixel of the view.
    WriteBmp24(path, 372, 372, [](int x, int) -> std::uint32_t { return x % 2 ? 0xFFFFFF : 0x000000; });
    PictureView view;
    view.resize(186, 186);
    view.LoadBitmap(path);

    const QImage& shown = view.Rendered();
    EXPECT_EQ(shown.size(), QSize(372, 372));
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    EXPECT_EQ(shown.pixel(0, 10), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(1, 10), qRgb(255, 255, 255)) << "sampled at logical pixels and doubled";
}

TEST(IconToImage, EmptyIconGivesNullImage) {
    EXPECT_TRUE(IconToImage(TIcon()).isNull());
}

}  // namespace
}  // namespace korvanix::test
