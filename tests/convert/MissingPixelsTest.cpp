// Pictures whose file holds fewer pixels than their header claims: a file
// that ends inside its pixel data, a run-length stream that leaves rows
// unwritten. Missing pixels read as 0 wherever they are looked at, and
// converting such a picture gives what the whole picture would give.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/image/Bitmap.h"
#include "tests/convert/BmpBuilder.h"

namespace korvanix::test {
namespace {

using test::Bmp;
using test::Bytes;

const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;

TColor C(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

Bytes File(std::int32_t width, std::int32_t height, int bitCount, std::vector<std::uint32_t> palette, Bytes pixels,
           std::uint32_t compression = 0) {
    Bmp bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = std::uint16_t(bitCount);
    bmp.palette = std::move(palette);
    bmp.clrUsed = std::uint32_t(bmp.palette.size());
    bmp.compression = compression;
    bmp.sizeImage = compression ? std::uint32_t(pixels.size()) : 0;
    bmp.pixels = std::move(pixels);
    return bmp.Build();
}

struct Probe {
    int x;
    int y;  // from the top as displayed
    std::uint32_t rgb;
};

struct LoadCase {
    std::string name;
    Bytes file;
    std::vector<Probe> probes;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LoadCase> LoadCases() {
    const int tall = 1 << 28;
    return {
        // 24 bits, 2 x 2, bottom row first, cut after one pixel and one byte
        // of the next: that pixel keeps its byte (blue), the rest is 0.
        {"CutInsidePixel",
         File(2, 2, 24, {}, {0xFF, 0x00, 0x00, 0x80}),
         {{0, 1, B}, {1, 1, 0x000080}, {0, 0, 0}, {1, 0, 0}}},
        {"TopDownOneBitClaimingTwoHundredMillionRows",
         File(1, -tall, 1, {W, R}, {0x80}),
         {{0, 0, R}, {0, 1, W}, {0, tall - 1, W}}},
        {"OneBitClaimingAGigapixelRow",
         File(1 << 30, 1, 1, {W, R}, Bytes(64, 0x55)),
         {{0, 0, W}, {1, 0, R}, {511, 0, R}, {512, 0, W}, {(1 << 30) - 1, 0, W}}},
        {"EightBitClaiming16000Squared",
         File(16000, 16000, 8, {G, R, B}, {1, 2}),
         {{0, 15999, R}, {1, 15999, B}, {2, 15999, G}, {0, 0, G}, {15999, 0, G}}},
        // Run-length: a run in the bottom row, a delta up 44 rows and 5
        // across, an absolute run there, then the end of the bitmap.
        {"RunLengthLeavesRowsUnwritten",
         File(16000, 16000, 8, {G, R, B}, {3, 1, 0, 2, 5, 44, 0, 3, 2, 2, 1, 0, 0, 1}, 1),
         {{0, 15999, R},
          {2, 15999, R},
          {3, 15999, G},
          {0, 15998, G},
          {7, 15999 - 44, G},
          {8, 15999 - 44, B},
          {10, 15999 - 44, R},
          {11, 15999 - 44, G},
          {8, 0, G}}},
        {"RunLengthFourBits",
         File(16000, 16000, 4, {G, R, B}, {5, 0x12, 0, 0, 2, 0x21, 0, 1}, 2),
         {{0, 15999, R}, {1, 15999, B}, {4, 15999, R}, {5, 15999, G}, {0, 15998, B}, {1, 15998, R}, {2, 15998, G}}},
    };
}

class MissingPixelsTest : public testing::TestWithParam<LoadCase> {};

TEST_P(MissingPixelsTest, ReadAsZero) {
    const LoadCase& c = GetParam();
    TBitmap bitmap;
    bitmap.LoadFromMemory(c.file.data(), c.file.size());
    for (const Probe& probe : c.probes)
        EXPECT_EQ(bitmap.Pixel(probe.x, probe.y), C(probe.rgb)) << probe.x << "," << probe.y;
}

INSTANTIATE_TEST_SUITE_P(Files, MissingPixelsTest, testing::ValuesIn(LoadCases()),
                         [](const auto& row) { return row.param.name; });

// Icon pixels as 0xRRGGBB, or kClear where the mask lets the background through.
constexpr std::uint32_t kClear = 0xFFFFFFFF;

std::uint32_t IconPixel(const TIcon& icon, int x, int y) {
    if (icon.IsTransparent(x, y))
        return kClear;
    return C(icon.ColorPixel(x, y));
}

TEST(MissingPixels, OneBitShrinkCountsMissingRowsAsZeroBits) {
    // White 0, red 1: the key is white. The one row in the file (red) falls
    // into the first icon row together with missing (white) rows: red wins.
    const Bytes file = File(1, -(1 << 28), 1, {W, R}, {0x80});
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    const TIcon icon = CreateIconFromBitmap(source, 16, 16);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(IconPixel(icon, x, 0), R) << x;
        for (int y = 1; y < 16; ++y)
            EXPECT_EQ(IconPixel(icon, x, y), kClear) << x << "," << y;
    }
}

TEST(MissingPixels, OneBitShrinkCountsTheMissingEndOfARowAsZeroBits) {
    // 64 x 2, bottom row first; the file holds half of the bottom row, all
    // ones. Shrunk across to 16: the first 8 icon columns see only ones.
    const Bytes file = File(64, 2, 1, {W, R}, {0xFF, 0xFF, 0xFF, 0xFF});
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    const TIcon icon = CreateIconFromBitmap(source, 16, 16);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(IconPixel(icon, x, 15), x < 8 ? R : kClear) << x;
        EXPECT_EQ(IconPixel(icon, x, 0), kClear) << x;
    }
}

TEST(MissingPixels, WritingCopiesThePictureOutInFull) {
    struct WriteCase {
        std::string name;
        Bytes file;
    };
    const std::vector<WriteCase> cases = {
        {"cut short", File(3, 3, 8, {G, R, B}, {1, 2})},
        {"run-length", File(3, 3, 8, {G, R, B}, {1, 1, 0, 0, 1, 2, 0, 1}, 1)},
    };
    for (const WriteCase& c : cases) {
        TBitmap bitmap;
        bitmap.LoadFromMemory(c.file.data(), c.file.size());
        TBitmap copy(bitmap);
        bitmap.SetPixel(2, 0, C(B));
        EXPECT_EQ(bitmap.Pixel(2, 0), C(B)) << c.name;
        EXPECT_EQ(bitmap.Pixel(0, 2), C(R)) << c.name;
        EXPECT_EQ(bitmap.Pixel(1, 1), C(G)) << c.name;
        EXPECT_EQ(copy.Pixel(2, 0), C(G)) << c.name;
    }
}

}  // namespace
}  // namespace korvanix::test
