// The converter's sampled reading gives the same icon file, byte for byte, as
// loading the whole bitmap and converting it, or fails with the same text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Bitmap.h"
#include "convert/image/Stretch.h"
#include "convert/sampling/SampledPicture.h"
#include "failure/Failure.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bmp;
using test::Bytes;

// Pixel values that vary with position: every stretch picks a visible mix.
std::uint32_t Pattern(int x, int y, int bitCount) {
    const std::uint32_t v = std::uint32_t(x * 7 + y * 13 + ((x ^ y) & 5));
    return bitCount >= 24 ? v * 0x010305u : v & ((1u << std::min(bitCount, 16)) - 1);
}

using PixelAt = std::function<std::uint32_t(int x, int y)>;

Bytes Picture(int width, int height, int bitCount, bool topDown = false, std::uint32_t compression = 0,
              const PixelAt& pixelAt = nullptr) {
    std::vector<std::vector<std::uint32_t>> rows(std::size_t(height),
                                                 std::vector<std::uint32_t>(std::size_t(width), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows[std::size_t(y)][std::size_t(x)] = pixelAt ? pixelAt(x, y) : Pattern(x, y, bitCount);
    Bmp bmp;
    bmp.width = width;
    bmp.height = topDown ? -height : height;
    bmp.bitCount = std::uint16_t(bitCount);
    bmp.compression = compression;
    if (compression == 3)
        bmp.masks = {0x7C00, 0x03E0, 0x001F};
    for (int i = 0; bitCount <= 8 && i < (1 << bitCount); ++i)
        bmp.palette.push_back(std::uint32_t(i * 0x1F3B57) & 0xFFFFFF);
    bmp.pixels = test::PackRows(bitCount, rows, topDown);
    return bmp.Build();
}

Bytes Cut(Bytes file, std::size_t dropped) {
    file.resize(file.size() - std::min(dropped, file.size()));
    return file;
}

Bytes RunLength(int bitCount, Bytes codes, std::int32_t width = 40, std::int32_t height = 30) {
    Bmp bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = std::uint16_t(bitCount);
    bmp.compression = bitCount == 8 ? 1 : 2;
    for (int i = 0; i < 6; ++i)
        bmp.palette.push_back(std::uint32_t(0x332211 * (i + 1)) & 0xFFFFFF);
    bmp.clrUsed = 6;
    bmp.pixels = std::move(codes);
    bmp.sizeImage = std::uint32_t(bmp.pixels.size());
    return bmp.Build();
}

// The icon file's bytes, or the failure's text.
std::string Outcome(const std::function<TIcon()>& makeIcon) {
    try {
        const TIcon icon = makeIcon();
        const std::vector<std::uint8_t>& bytes = EncodeIconFile(icon);
        return std::string(bytes.begin(), bytes.end());
    } catch (const Exception& failure) {
        return std::string("failure: ") + failure.what();
    }
}

struct SampledCase {
    std::string name;
    Bytes file;
};

void PrintTo(const SampledCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SampledCase> SampledCases() {
    // Run-length codes: runs, an absolute run, an end of line, a delta, a
    // run reaching past the row, and a stream that stops inside a code.
    const Bytes rle8 = {5, 1, 0, 3, 2, 3, 4, 0, 0, 0, 9, 5, 0, 2, 3, 7, 60, 2, 0, 0, 4, 3, 0, 1};
    const Bytes rle4 = {5, 0x12, 0, 3, 0x34, 0x50, 0, 0, 0, 2, 1, 2, 44, 0x21, 0, 5, 0x12};
    return {
        {"Empty", {}},
        {"NotABitmap", Bytes{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"HeaderCutShort", Cut(Picture(3, 3, 24), 70)},
        {"Rgb24Shrunk", Picture(150, 97, 24)},
        {"Rgb24Enlarged", Picture(5, 3, 24)},
        {"Rgb24TopDownCut", Cut(Picture(100, 90, 24, true), 12345)},
        {"Rgb32", Picture(70, 70, 32)},
        {"Bitfields16", Picture(80, 20, 16, false, 3)},
        {"Rgb16", Picture(20, 80, 16)},
        {"Pal8CutInsideRow", Cut(Picture(130, 70, 8), 4000)},
        {"Pal4", Picture(99, 101, 4)},
        {"Pal1Shrunk", Picture(200, 150, 1)},
        {"Pal1Enlarged", Picture(7, 9, 1)},
        {"Pal1ShrunkAcrossEnlargedDown", Picture(300, 10, 1, true)},
        {"Pal1CutInsideRow", Cut(Picture(640, 100, 1), 3003)},
        {"Pal1OnlyHeaders", Cut(Picture(640, 100, 1, true), 8000)},
        // Shrunk for some icon sizes and enlarged for others.
        {"Pal1BetweenSizes", Picture(40, 50, 1)},
        // Blocks of one value beside blocks of both, some only at their last row.
        {"Pal1UniformAndMixed", Picture(1500, 900, 1, false, 0,
                                        [](int x, int y) {
                                            return std::uint32_t(x < 700 ? 1 : x < 1000 ? (x ^ y) & 1 : y % 300 == 299);
                                        })},
        {"Rle8", RunLength(8, rle8)},
        {"Rle8Tall", RunLength(8, rle8, 3, 2000)},
        {"Rle4", RunLength(4, rle4)},
        {"Rle4Wide", RunLength(4, rle4, 5000, 3)},
    };
}

class SampledConversionTest : public testing::TestWithParam<SampledCase> {};

TEST_P(SampledConversionTest, GivesTheWholeLoadsIconOrFailure) {
    const Bytes& file = GetParam().file;
    for (const int side : kIconSides) {
        const std::string whole = Outcome([&] {
            TBitmap source;
            source.LoadFromMemory(file.data(), file.size());
            return CreateIconFromBitmap(source, side, side);
        });
        const std::string sampled = Outcome([&] {
            MemorySource source(file.data(), file.size());
            return CreateIconFromBitmapSource(source, side, side);
        });
        EXPECT_EQ(sampled, whole) << side;
        // The window reads one picture for every size and converts it.
        const std::string window = Outcome([&] {
            MemorySource source(file.data(), file.size());
            TBitmap standIn = ReadSampledPicture(source, WindowIconSizes()).StandIn(side, side);
            return CreateIconFromBitmap(standIn, side, side);
        });
        EXPECT_EQ(window, whole) << side;
    }
}

// A picture read for its drawing alone: the whole load's pixels at the
// sampled positions, its size and its transparent colour.
TEST_P(SampledConversionTest, ADrawingAloneSamplesTheWholeLoadsPixels) {
    const Bytes& file = GetParam().file;
    TBitmap whole;
    try {
        whole.LoadFromMemory(file.data(), file.size());
    } catch (const Exception&) {
        return;  // the failures are compared above
    }
    MemorySource source(file.data(), file.size());
    const SampledPicture picture = ReadSampledPicture(source, {}, [](int, int) { return PixelSize{23, 17}; });
    ASSERT_EQ(picture.Width(), whole.Width());
    ASSERT_EQ(picture.Height(), whole.Height());
    EXPECT_EQ(picture.TransparentColor(), whole.TransparentColor());
    ASSERT_EQ(picture.DrawnWidth(), whole.Empty() ? 0 : 23);
    for (int y = 0; y < picture.DrawnHeight(); ++y)
        for (int x = 0; x < picture.DrawnWidth(); ++x)
            ASSERT_EQ(picture.DrawnPixel(x, y),
                      whole.Pixel(Sample(x, whole.Width(), 23), Sample(y, whole.Height(), 17)))
                << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(Files, SampledConversionTest, testing::ValuesIn(SampledCases()),
                         [](const auto& row) { return row.param.name; });

TEST(SampledConversion, ReadsFromAFileAndNamesItWhenItCannotBeOpened) {
    test::TempDir dir;
    const Bytes file = Cut(Picture(300, 200, 24), 50000);
    test::WriteFile(dir / "a.bmp", file);
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    EXPECT_EQ(Outcome([&] { return CreateIconFromBitmapFile(dir / "a.bmp", 48, 48); }),
              Outcome([&] { return CreateIconFromBitmap(source, 48, 48); }));
    EXPECT_EQ(Outcome([&] { return CreateIconFromBitmapFile(dir / "missing.bmp", 48, 48); }),
              "failure: Cannot open file \"" + (dir / "missing.bmp") + "\". No such file or directory");
}

// 20000 x 20000 at 24 bits, every byte in the (sparse) file: 1.2 GB of
// pixels, of which the sampled reading keeps only the sampled ones; the
// whole load takes it too and gives the same icon.
TEST(SampledConversion, APictureWhoseBytesAreAllThereConvertsWhateverItsSize) {
    test::TempDir dir;
    const std::string path = dir / "large.bmp";
    Bmp bmp;
    bmp.width = 20000;
    bmp.height = 20000;
    bmp.bitCount = 24;
    bmp.pixels = {0x00, 0x00, 0xFF};  // the bottom-left pixel is red
    const Bytes head = bmp.Build();
    test::WriteFile(path, head);
    ASSERT_EQ(::truncate(path.c_str(), off_t(head.size() - 3 + 60000ull * 20000)), 0);

    TBitmap whole;
    ASSERT_NO_THROW(whole.LoadFromFile(path));
    const std::string converted = Outcome([&] { return CreateIconFromBitmapFile(path, 32, 32); });
    ASSERT_EQ(converted.rfind("failure", 0), std::string::npos) << converted;
    EXPECT_EQ(Outcome([&] { return CreateIconFromBitmap(whole, 32, 32); }), converted);
    const SampledPicture picture = ReadSampledPictureFile(path, WindowIconSizes());
    EXPECT_EQ(picture.Width(), 20000);
    EXPECT_EQ(picture.TransparentColor(), 0x020000FFu);
    EXPECT_EQ(Outcome([&] {
                  TBitmap standIn = picture.StandIn(32, 32);
                  return CreateIconFromBitmap(standIn, 32, 32);
              }),
              converted);
}

// The source pixel under each destination pixel's centre, at the extremes
// of enlarging and shrinking.
TEST(SampleIndices, TakeThePixelUnderEachCentre) {
    struct Row {
        int source, destination;
        std::vector<int> indices;
    };
    std::vector<int> shrunk;
    for (int i = 0; i < 16; ++i)
        shrunk.push_back((2 * i + 1) * 2048 - 1);
    for (const Row& row : {Row{1, 64, std::vector<int>(64, 0)}, Row{64, 1, {32}}, Row{65535, 16, shrunk},
                           Row{3, 2, {0, 2}}, Row{5, 0, {}}})
        EXPECT_EQ(SampleIndices(row.source, row.destination), row.indices) << row.source << " -> " << row.destination;
}

}  // namespace
}  // namespace korvanix::test
