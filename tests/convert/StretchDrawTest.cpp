// Stretch-drawing a colour picture onto a surface in the display's format:
// every drawn pixel is the source pixel under its centre, whatever format
// the source is stored in, and only the part of the rectangle inside the
// surface is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/image/Bitmap.h"
#include "convert/image/Canvas.h"
#include "convert/image/Stretch.h"
#include "tests/convert/BmpBuilder.h"

namespace korvanix::test {
namespace {

constexpr int kSourceWidth = 5, kSourceHeight = 3;
constexpr int kSurfaceWidth = 12, kSurfaceHeight = 10;

// A 5 x 3 picture of distinct colours, stored with bitCount bits per pixel.
TBitmap Source(int bitCount, bool topDown) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (std::uint32_t y = 0; y < kSourceHeight; ++y) {
        rows.emplace_back();
        for (std::uint32_t x = 0; x < kSourceWidth; ++x) {
            const std::uint32_t rgb = (x * 50) << 16 | (y * 90 + 20) << 8 | (x * 30 + y * 7);
            // The 16-bit value keeps the top 5 bits of each channel.
            rows.back().push_back(bitCount == 16   ? ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x1F)
                                  : bitCount == 32 ? rgb | 0xAB000000  // an unused top byte that is not 0
                                                   : rgb);
        }
    }
    Bmp bmp;
    bmp.width = kSourceWidth;
    bmp.height = topDown ? -kSourceHeight : kSourceHeight;
    bmp.bitCount = std::uint16_t(bitCount);
    bmp.pixels = PackRows(bitCount, rows, topDown);
    const Bytes file = bmp.Build();
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    return source;
}

struct StretchCase {
    std::string name;
    int bitCount;
    bool topDown;
    TRect rect;
};

void PrintTo(const StretchCase& c, std::ostream* os) {
    *os << c.name;
}

class StretchDrawTest : public testing::TestWithParam<StretchCase> {};

TEST_P(StretchDrawTest, DrawsTheSourcePixelUnderEachCentreInsideTheSurface) {
    const StretchCase& c = GetParam();
    const TBitmap source = Source(c.bitCount, c.topDown);
    ASSERT_EQ(source.Width(), kSourceWidth);
    TBitmap surface;
    surface.SetWidth(kSurfaceWidth);
    surface.SetHeight(kSurfaceHeight);
    surface.Canvas().StretchDraw(c.rect, source);
    const TRect& r = c.rect;
    for (int y = 0; y < kSurfaceHeight; ++y) {
        for (int x = 0; x < kSurfaceWidth; ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const TColor expected = inside ? source.Pixel(Sample(x - r.left, kSourceWidth, r.Width()),
                                                          Sample(y - r.top, kSourceHeight, r.Height()))
                                           : clWhite;
            EXPECT_EQ(surface.Pixel(x, y), expected) << "at " << x << "," << y;
        }
    }
}

std::vector<StretchCase> StretchCases() {
    std::vector<StretchCase> cases;
    const struct {
        const char* name;
        TRect rect;
    } rects[] = {
        {"Enlarged", {0, 0, 12, 10}},
        {"Kept", {2, 3, 2 + kSourceWidth, 3 + kSourceHeight}},
        {"Shrunk", {1, 1, 4, 3}},
        {"OutOnTheTopLeft", {-4, -3, 9, 8}},
        {"OutOnTheBottomRight", {6, 5, 17, 13}},
    };
    const struct {
        const char* name;
        int bitCount;
        bool topDown;
    } formats[] = {{"Rgb24", 24, false}, {"Rgb24TopDown", 24, true}, {"Rgb32", 32, false}, {"Rgb16", 16, false}};
    for (const auto& format : formats)
        for (const auto& rect : rects)
            cases.push_back({std::string(format.name) + rect.name, format.bitCount, format.topDown, rect.rect});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FormatsAndRectangles, StretchDrawTest, testing::ValuesIn(StretchCases()),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvanix::test
