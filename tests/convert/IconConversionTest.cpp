// Turning a source bitmap into an icon: scaling, the key colour, the mask.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/image/Bitmap.h"
#include "tests/convert/BmpBuilder.h"

namespace korvanix::test {
namespace {

using test::Bytes;
using Grid = std::vector<std::vector<std::uint32_t>>;

TColor C(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

TBitmap Load(const Bytes& file) {
    TBitmap bitmap;
    bitmap.LoadFromMemory(file.data(), file.size());
    return bitmap;
}

// A grid of width x height filled by colourAt(x, y), y from the top.
Grid Fill(int width, int height, const std::function<std::uint32_t(int, int)>& colorAt) {
    Grid rows(static_cast<std::size_t>(height), std::vector<std::uint32_t>(static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[std::size_t(y)][std::size_t(x)] = colorAt(x, y);
    return rows;
}

const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;
constexpr std::uint32_t kTransparent = 0xFFFFFFFF;  // expected: masked, colour black

struct ConversionCase {
    std::string name;
    Bytes source;  // empty: an image without pixels
    int size;
    // 0xRRGGBB of the icon pixel, or kTransparent.
    std::function<std::uint32_t(int, int)> expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

// A 4 x 4 picture with a red bottom-left corner, red also inside, black
// elsewhere: enlarged to 16 x 16 every source pixel becomes a 4 x 4 block.
const Grid kFourByFour = {{G, B, K, W}, {R, G, B, K}, {W, R, G, B}, {R, K, W, G}};

std::vector<ConversionCase> ConversionCases() {
    std::vector<ConversionCase> cases;
    cases.push_back({"KeyColourAlsoInsidePicture", test::Bmp24(kFourByFour), 16, [](int x, int y) {
                         const std::uint32_t c = kFourByFour[std::size_t(y / 4)][std::size_t(x / 4)];
                         return c == R ? kTransparent : c;
                     }});
    cases.push_back({"BlackKey", test::Bmp24({{R, K}, {K, W}}), 16, [](int x, int y) {
                         const std::uint32_t c = std::vector<std::vector<std::uint32_t>>{
                             {R, K}, {K, W}}[std::size_t(y / 8)][std::size_t(x / 8)];
                         return c == K ? kTransparent : c;
                     }});
    cases.push_back({"SingleColour", test::Bmp24(Fill(5, 3, [](int, int) { return G; })), 32,
                     [](int, int) { return kTransparent; }});
    cases.push_back({"OnePixel", test::Bmp24({{0x123456}}), 48, [](int, int) { return kTransparent; }});
    // 64 -> 16 samples columns and rows 4i+2: the red bottom-left pixel is
    // never taken, so nothing is transparent.
    cases.push_back({"LoneCornerPixelDropped",
                     test::Bmp24(Fill(64, 64, [](int x, int y) { return x == 0 && y == 63 ? R : G; })), 16,
                     [](int, int) { return G; }});
    // Each column and row is sampled at (2i+1)*s div 2D.
    cases.push_back({"ShrinkSamplesWholePixels",
                     test::Bmp24(Fill(64, 64, [](int x, int y) { return std::uint32_t(x << 16 | y << 8 | 0x80); })), 16,
                     [](int x, int y) {
                         const std::uint32_t sx = std::uint32_t(4 * x + 2), sy = std::uint32_t(4 * y + 2);
                         return sx == 0 && sy == 63 ? kTransparent : (sx << 16 | sy << 8 | 0x80);
                     }});
    // Enlarging 3 columns to 16: columns 0-4, 5-10 and 11-15.
    cases.push_back({"EnlargeRepeatsWholePixels", test::Bmp24({{R, G, B}, {W, W, W}}), 16, [](int x, int y) {
                         if (y >= 8)
                             return kTransparent;
                         return x <= 4 ? R : x <= 10 ? G : B;
                     }});
    // Non-square: 8 x 2 to 16 x 16, the aspect ratio is lost.
    cases.push_back({"NonSquareStretched",
                     test::Bmp24(Fill(8, 2, [](int x, int y) { return y == 0 ? std::uint32_t(x) : W; })), 16,
                     [](int x, int y) { return y >= 8 ? kTransparent : std::uint32_t(x / 2); }});
    // One bit: white is the key whatever the bottom-left pixel is.
    cases.push_back({"MonochromeWhiteIsKey", test::Bmp1({{1, 0}, {0, 1}}), 16,
                     [](int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? kTransparent : K; }});
    // A one-bit table without pure white: nothing is transparent.
    cases.push_back({"MonochromeWithoutWhite", test::Bmp1({{1, 0}, {0, 1}}, R, 0xFEFEFE), 16,
                     [](int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? 0xFEFEFE : R; }});
    // Shrinking a one-bit picture ANDs the pixels that meet: a single black
    // pixel at (0, 0), never sampled by (2i+1)*s div 2D, still wins.
    cases.push_back({"MonochromeShrinkKeepsBlack",
                     test::Bmp1(Fill(32, 32, [](int x, int y) { return x == 0 && y == 0 ? 0u : 1u; })), 16,
                     [](int x, int y) { return x == 0 && y == 0 ? K : kTransparent; }});
    // Uneven shrink 48 -> 32: destination column 0 covers source column 0,
    // column 1 covers columns 1 and 2, column 2 covers column 3: a black
    // source column 2 darkens destination column 1 only.
    cases.push_back({"MonochromeUnevenShrink", test::Bmp1(Fill(48, 48, [](int x, int) { return x == 2 ? 0u : 1u; })),
                     32, [](int x, int) { return x == 1 ? K : kTransparent; }});
    // A 16-bit source: the key read from the source and the scaled pixels
    // widen the same way, so they still match.
    {
        test::Bmp bmp;
        bmp.bitCount = 16;
        bmp.width = 2;
        bmp.height = 2;
        bmp.pixels = test::PackRows(16, {{0x7C00, 0x0421}, {0x0421, 0x0421}});
        cases.push_back(
            {"SixteenBitKey", bmp.Build(), 16, [](int x, int y) { return x < 8 && y < 8 ? R : kTransparent; }});
    }
    // A source without pixels: the picture stays white and the key is black.
    cases.push_back({"SourceWithoutPixels", {}, 32, [](int, int) { return W; }});
    return cases;
}

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, MakesIconPixelByPixel) {
    const ConversionCase& c = GetParam();
    TBitmap source = Load(c.source);
    const TIcon icon = CreateIconFromBitmap(source, c.size, c.size);
    ASSERT_FALSE(icon.Empty());
    ASSERT_EQ(icon.Width(), c.size);
    ASSERT_EQ(icon.Height(), c.size);
    for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size; ++x) {
            const std::uint32_t expected = c.expected(x, y);
            if (expected == kTransparent) {
                EXPECT_TRUE(icon.IsTransparent(x, y)) << "at " << x << "," << y;
                EXPECT_EQ(icon.ColorPixel(x, y), clBlack) << "at " << x << "," << y;
            } else {
                EXPECT_FALSE(icon.IsTransparent(x, y)) << "at " << x << "," << y;
                EXPECT_EQ(icon.ColorPixel(x, y), C(expected)) << "at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, ConversionTest, testing::ValuesIn(ConversionCases()),
                         [](const auto& row) { return row.param.name; });

TEST(IconConversion, LeavesSourceUnchangedAndConvertsAgainFromIt) {
    TBitmap source = Load(test::Bmp24(kFourByFour));
    const ImageData* pixels = source.Data();
    const TIcon big = CreateIconFromBitmap(source, 64, 64);
    const TIcon small = CreateIconFromBitmap(source, 16, 16);
    EXPECT_EQ(source.Data(), pixels);
    EXPECT_EQ(source.Width(), 4);
    EXPECT_EQ(source.Height(), 4);
    EXPECT_EQ(source.BitsPerPixel(), 24);
    EXPECT_EQ(source.Pixel(0, 3), C(R));
    EXPECT_EQ(source.TransparentColor(), C(R) | kPaletteRelativeFlag);  // still the bottom-left pixel
    ASSERT_EQ(big.Width(), 64);
    ASSERT_EQ(small.Width(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(small.ColorPixel(x, y), big.ColorPixel(4 * x, 4 * y));
            EXPECT_EQ(small.IsTransparent(x, y), big.IsTransparent(4 * x, 4 * y));
        }
}

TEST(IconConversion, ExplicitTransparentColorOfSourceIsTheKey) {
    TBitmap source = Load(test::Bmp24(kFourByFour));
    source.SetTransparentColor(C(B));
    const TIcon icon = CreateIconFromBitmap(source, 16, 16);
    EXPECT_TRUE(icon.IsTransparent(4, 0));    // blue
    EXPECT_FALSE(icon.IsTransparent(0, 12));  // red corner
    EXPECT_EQ(icon.ColorPixel(0, 12), C(R));
}

TEST(IconConversion, RunLengthSourceConverts) {
    test::Bmp bmp;
    bmp.bitCount = 8;
    bmp.compression = 1;
    bmp.width = 2;
    bmp.height = 2;
    bmp.palette = {W, R};
    bmp.clrUsed = 2;
    bmp.pixels = {1, 1, 1, 0, 0, 0, 2, 1, 0, 1};  // bottom: red, white; top: red, red
    bmp.sizeImage = std::uint32_t(bmp.pixels.size());
    TBitmap source = Load(bmp.Build());
    EXPECT_FALSE(IsMonochrome(source));
    const TIcon icon = CreateIconFromBitmap(source, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(icon.IsTransparent(x, y), !(x >= 8 && y >= 8)) << x << "," << y;
    EXPECT_EQ(icon.ColorPixel(15, 15), clWhite);
}

}  // namespace
}  // namespace korvanix::test
