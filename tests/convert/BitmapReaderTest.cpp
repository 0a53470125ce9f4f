// Loading every pixel format and header kind, and every way a load fails.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/image/Bitmap.h"
#include "failure/Failure.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bmp;
using test::Bytes;
using test::PackRows;
using Grid = std::vector<std::vector<std::uint32_t>>;

// 0xRRGGBB as used in the tests' tables, 0x00BBGGRR as TColor.
TColor C(std::uint32_t rgb) {
    // Swaps the outer bytes and keeps green in place: 0x112233 becomes 0x332211. The top byte
    // comes out 0, so flags such as kPaletteRelativeFlag have to be added by the caller.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::vector<std::uint32_t> Palette(std::initializer_list<std::uint32_t> colors) {
    return std::vector<std::uint32_t>(colors);
}

// One file together with what the loaded bitmap must show. The name also becomes part of the
// test's name, so it must be unique and hold letters, digits or underscores.
struct FormatCase {
    std::string name;
    Bytes file;
    // Depth the loaded bitmap must report, not the depth in the file: the run-length cases store 8
    // or 4 bits and expect 32.
    int bitsPerPixel;
    Grid expected;  // 0xRRGGBB, top row first as displayed
};

// GoogleTest finds this overload by argument lookup and prints the case name in place of a dump of
// the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds an uncompressed file whose pixels are table indexes. The rows are given as displayed and
// must be non-empty and equally long, since the width is taken from the first one.
Bytes Indexed(std::uint32_t headerSize, int bits, std::vector<std::uint32_t> palette, const Grid& rows,
              std::uint32_t clrUsed = 0, bool topDown = false) {
    Bmp bmp;
    bmp.headerSize = headerSize;
    bmp.bitCount = std::uint16_t(bits);
    bmp.width = std::int32_t(rows[0].size());
    // A negative height marks rows stored top first. The sign and the order PackRows uses must
    // come from the same flag, or the picture would load upside down.
    bmp.height = topDown ? -std::int32_t(rows.size()) : std::int32_t(rows.size());
    bmp.palette = std::move(palette);
    // With clrUsed 0 the header leaves the table at its full size of 2^bits entries, so the
    // palette passed in must then be complete. A 12-byte header has no such field, and Build
    // leaves the value out.
    bmp.clrUsed = clrUsed;
    bmp.pixels = PackRows(bits, rows, topDown);
    return bmp.Build();
}

// Builds a file whose pixels hold colours rather than indexes. Build puts the masks behind a
// 40-byte header or inside a longer one, so the same call covers both layouts.
Bytes Direct(std::uint32_t headerSize, int bits, std::uint32_t compression, std::vector<std::uint32_t> masks,
             const Grid& rows, bool topDown = false) {
    Bmp bmp;
    bmp.headerSize = headerSize;
    bmp.bitCount = std::uint16_t(bits);
    bmp.compression = compression;
    bmp.masks = std::move(masks);
    bmp.width = std::int32_t(rows[0].size());
    bmp.height = topDown ? -std::int32_t(rows.size()) : std::int32_t(rows.size());
    bmp.pixels = PackRows(bits, rows, topDown);
    return bmp.Build();
}

// biSizeImage gives the length of the run-length data (by default all of it).
Bytes RunLength(int bits, int width, int height, std::vector<std::uint32_t> palette, Bytes data,
                std::uint32_t sizeImage = 0) {
    Bmp bmp;
    bmp.bitCount = std::uint16_t(bits);
    // Compression 1 is RLE8 and 2 is RLE4; any depth other than 8 gets the second.
    bmp.compression = bits == 8 ? 1 : 2;
    bmp.width = width;
    bmp.height = height;
    bmp.palette = std::move(palette);
    // Counted from the member, because the palette parameter has just been moved from.
    bmp.clrUsed = std::uint32_t(bmp.palette.size());
    // The length must be taken before data is moved on the next line. Zero stands for "use the
    // real length", so a file that really stores 0 has to be built by hand, as
    // RunLength8SizeImageZero is.
    bmp.sizeImage = sizeImage ? sizeImage : std::uint32_t(data.size());
    bmp.pixels = std::move(data);
    return bmp.Build();
}

// These are in 0xRRGGBB order, as BmpBuilder expects, and have to go through C() before being
// compared with a Pixel() result.
const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

std::vector<FormatCase> FormatCases() {
    std::vector<FormatCase> cases;
    // Index 1 picks B and index 0 picks R, so the top row 1,0,1 must read B,R,B. The two rows
    // differ, which shows up a wrong row order.
    cases.push_back(
        {"OneBitInfoHeader", Indexed(40, 1, Palette({R, B}), {{1, 0, 1}, {0, 1, 1}}), 1, {{B, R, B}, {R, B, B}}});
    // The same picture behind a core header, where width and height take 16 bits and table entries
    // 3 bytes instead of 4.
    cases.push_back(
        {"OneBitCoreHeader", Indexed(12, 1, Palette({R, B}), {{1, 0, 1}, {0, 1, 1}}), 1, {{B, R, B}, {R, B, B}}});
    // biClrUsed 3: index 5 lies beyond the table and reads black.
    cases.push_back({"FourBitShortTable",
                     Indexed(40, 4, Palette({R, G, B}), {{0, 1, 2}, {5, 2, 1}}, 3),
                     4,
                     {{R, G, B}, {K, B, G}}});
    // All 16 entries are given because a core header cannot state a shorter table. Index 15
    // reaches the last one, which comes out right only if entries are stepped over 3 bytes at a
    // time.
    cases.push_back(
        {"FourBitCoreHeader",
         Indexed(12, 4, Palette({R, G, B, W, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x123456}), {{15, 3}, {0, 2}}),
         4,
         {{0x123456, W}, {R, B}}});
    // biClrUsed 16: the pixels start right after 16 entries; index 20 is black.
    {
        // The filler is not black, so an index inside the table cannot be confused with index 20,
        // which must read black.
        std::vector<std::uint32_t> table(16, 0x101010);
        table[1] = R;
        table[15] = G;
        cases.push_back({"EightBitClrUsed16",
                         Indexed(40, 8, table, {{1, 15, 20}, {0, 1, 1}}, 16),
                         8,
                         {{R, G, K}, {0x101010, R, R}}});
    }
    // Three different rows with height -3: the first stored row must also be the first displayed.
    cases.push_back({"EightBitTopDown",
                     Indexed(40, 8, Palette({R, G, B}), {{0, 1}, {2, 0}, {1, 1}}, 3, true),
                     8,
                     {{R, G}, {B, R}, {G, G}}});
    // 5-5-5: a 5-bit channel v widens to (v<<3)|(v>>2).
    cases.push_back({"SixteenBitRgb",
                     Direct(40, 16, 0, {}, {{0x7C00, 0x03E0, 0x001F}, {0x0421, 0x8010, 0}}),
                     16,
                     {{R, G, B}, {0x080808, 0x000084, K}}});
    // 5-6-5 masks behind a 40-byte header; a 6-bit channel v widens to (v<<2)|(v>>4).
    cases.push_back({"SixteenBitFieldsAfterHeader",
                     Direct(40, 16, 3, {0xF800, 0x07E0, 0x001F}, {{0xF800, 0x07E0}, {0x0020, 0x0821}}),
                     16,
                     {{R, G}, {0x000400, 0x080408}}});
    // Here the masks lie within the 108 bytes, so the pixels follow the header directly. Pixel
    // 0x0821 holds 1 in each channel: red and blue widen to 8, the 6-bit green to 4, giving
    // 0x080408.
    cases.push_back({"SixteenBitFieldsInV4Header",
                     Direct(108, 16, 3, {0xF800, 0x07E0, 0x001F}, {{0xF800, 0x07E0}, {0x0020, 0x0821}}),
                     16,
                     {{R, G}, {0x000400, 0x080408}}});
    // The red and blue masks are exchanged, so 0xF800 must read as blue and 0x001F as red. A
    // reader that assumes the usual 5-6-5 order fails here.
    cases.push_back(
        {"SixteenBitFieldsInV5Header", Direct(124, 16, 3, {0x001F, 0x07E0, 0xF800}, {{0xF800, 0x001F}}), 16, {{B, R}}});
    // 4-4-4 in a 52-byte header: v widens to (v<<4)|v.
    cases.push_back({"SixteenBitFieldsFourBitChannels",
                     Direct(52, 16, 3, {0x0F00, 0x00F0, 0x000F}, {{0x0F80, 0x0008}}),
                     16,
                     {{0xFF8800, 0x000088}}});
    // The three bytes of 0x123456 all differ, so any mix-up of channels shows. A row of 3 pixels
    // takes 9 bytes and is padded to 12, which tests the step from row to row.
    cases.push_back({"TwentyFourBitBottomUp",
                     Direct(40, 24, 0, {}, {{R, G, B}, {W, K, 0x123456}}),
                     24,
                     {{R, G, B}, {W, K, 0x123456}}});
    // Same grid and same expected picture as the case before; just the stored row order and the
    // sign of the height change.
    cases.push_back({"TwentyFourBitTopDown",
                     Direct(40, 24, 0, {}, {{R, G, B}, {W, K, 0x123456}}, true),
                     24,
                     {{R, G, B}, {W, K, 0x123456}}});
    // At 24 bits no colour table follows the header, so the pixels start at byte 26, after 14 + 12
    // bytes.
    cases.push_back(
        {"TwentyFourBitCoreHeader", Direct(12, 24, 0, {}, {{R, G}, {0x123456, W}}), 24, {{R, G}, {0x123456, W}}});
    // The fourth byte of a 32-bit BI_RGB pixel means nothing.
    cases.push_back({"ThirtyTwoBitRgb",
                     Direct(40, 32, 0, {}, {{0xAAFF0000, 0x0000FF00}, {0x12345678, 0}}),
                     32,
                     {{R, G}, {0x345678, K}}});
    // A 10-bit red channel keeps its top 8 bits; a zero blue mask gives 0.
    cases.push_back({"ThirtyTwoBitFields",
                     Direct(40, 32, 3, {0x3FF00000, 0x0000FF00, 0}, {{0x3FF000FF, 0x2000AB00}}),
                     32,
                     {{0xFF0000, 0x80AB00}}});
    // The red mask covers the low byte, so 0x00332211 splits into red 0x11, green 0x22 and blue
    // 0x33.
    cases.push_back({"ThirtyTwoBitFieldsInV4Header",
                     Direct(108, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {{0x00332211}}, true),
                     32,
                     {{0x112233}}});

    // RLE8, 4 x 3, bottom row first: a run, an absolute run reaching past
    // the row's end (dropped), end of line, a delta that skips the rest of
    // row 1 and the first pixel of row 2, a run of an index beyond the table
    // (black), end of bitmap. Skipped pixels take entry 0.
    cases.push_back({"RunLength8",
                     RunLength(8, 4, 3, Palette({W, R, G}), {2, 1, 0, 3, 2, 1, 2, 0, 0, 0, 0, 2, 1, 1, 1, 9, 0, 1}),
                     32,
                     {{W, K, W, W}, {W, W, W, W}, {R, R, G, R}}});
    // Data that stops without an end-of-bitmap code ends the picture there.
    cases.push_back({"RunLength8WithoutEnd", RunLength(8, 2, 2, Palette({W, R}), {2, 1}), 32, {{W, W}, {R, R}}});
    // biSizeImage limits the data: the second run lies beyond it.
    cases.push_back(
        {"RunLength8SizeImage", RunLength(8, 2, 1, Palette({W, R, G}), {1, 1, 1, 2, 0, 1}, 2), 32, {{R, W}}});
    // biSizeImage 0: the data is taken to be row size x height bytes long
    // (4 here), so the third run is not read.
    {
        // Filled in by hand because RunLength would replace a sizeImage of 0 with the length of
        // the data.
        Bmp bmp;
        bmp.bitCount = 8;
        bmp.compression = 1;
        bmp.width = 4;
        bmp.palette = {W, R, G};
        bmp.clrUsed = 3;
        // Three runs of one pixel each, with indexes 1, 2 and 1, then end of bitmap. The first 4
        // bytes hold two runs, so R and G are set and the last two pixels keep entry 0, which is
        // W.
        bmp.pixels = {1, 1, 1, 2, 1, 1, 0, 1};
        cases.push_back({"RunLength8SizeImageZero", bmp.Build(), 32, {{R, G, W, W}}});
    }
    // RLE4: runs alternate the two nibbles; absolute runs are padded to 16 bits.
    cases.push_back({"RunLength4",
                     RunLength(4, 5, 2, Palette({W, R, G, B}), {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 1}),
                     32,
                     {{B, R, G, W, W}, {R, G, R, G, R}}});
    return cases;
}

class FormatTest : public testing::TestWithParam<FormatCase> {};

// Loads the case's file from memory and compares size, depth, pixels and transparent colour with
// the table.
TEST_P(FormatTest, ReadsEveryPixelAsDisplayed) {
    const FormatCase& c = GetParam();
    TBitmap bitmap;
    bitmap.LoadFromMemory(c.file.data(), c.file.size());
    const int height = int(c.expected.size()), width = int(c.expected[0].size());
    // The size checks are fatal because the loop below takes its bounds from the expected grid;
    // with another size it would report a mismatch for pixel after pixel.
    ASSERT_EQ(bitmap.Width(), width);
    ASSERT_EQ(bitmap.Height(), height);
    EXPECT_EQ(bitmap.BitsPerPixel(), c.bitsPerPixel);
    EXPECT_EQ(bitmap.Planes(), 1);
    EXPECT_EQ(IsMonochrome(bitmap), c.bitsPerPixel == 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y), C(c.expected[std::size_t(y)][std::size_t(x)])) << "at " << x << "," << y;
    // The transparent colour: white for one bit, else the bottom-left pixel.
    const TColor corner = c.bitsPerPixel == 1 ? clWhite : C(c.expected.back()[0]);
    // The colour comes back with the flag set, so the bare corner colour would not compare equal.
    EXPECT_EQ(bitmap.TransparentColor(), corner | kPaletteRelativeFlag);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatTest, testing::ValuesIn(FormatCases()),
                         [](const auto& row) { return row.param.name; });

// Failures: the exception kind, the exact text, and the reason for
// developers, so that no case passes by failing for another cause.
enum class Kind { Read, Invalid, Memory };

// A file that must be refused. The kind selects the exception type, and with it the fixed message;
// the reason is the text that tells cases of the same kind apart.
struct FailureCase {
    std::string name;
    Bytes file;
    Kind kind;
    std::string reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Starts from a valid 2 x 2 picture of 24 bits and lets the caller spoil it, so that a case
// differs from a good file just in what it names.
Bytes Header(std::function<void(Bmp&)> change) {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 2;
    // These 16 bytes stay as they are whatever depth the change sets. That is enough here, since
    // the expected reasons concern the headers, masks and colour table, not the pixels.
    bmp.pixels = PackRows(24, {{0, 0}, {0, 0}});
    // Must run before the table is filled in, which depends on the final depth. A change that sets
    // clrUsed or a palette gets no table added: ClrUsed257 has no entries in the file, so its
    // count must be refused before the table is read.
    change(bmp);
    if (bmp.bitCount <= 8 && bmp.clrUsed == 0 && bmp.palette.empty())
        bmp.palette.assign(std::size_t(1) << bmp.bitCount, 0);
    return bmp.Build();
}

// Works on its own copy, so one good file can be cut at several places. The size must not exceed
// the file's, or resize would append zeros instead of cutting.
Bytes Truncated(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::vector<FailureCase> FailureCases() {
    // 70 bytes long: 14 of file header, 40 of information header and 16 of pixels.
    const Bytes good = Header([](Bmp&) {});
    // The counts in the reasons follow from where each part starts. The header size field lies at
    // byte 14, the rest of the header at 18. A cut at 16 thus leaves 2 of 4 bytes, and a cut at 40
    // leaves 22 of the 36 that follow the size. A core table starts at 26 and takes 3 x 256 = 768
    // bytes. Changing the builder's layout means working these numbers out again.
    std::vector<FailureCase> cases = {
        {"OneByte", Truncated(good, 1), Kind::Read, "file header cut short: 1 of 14 bytes"},
        {"ThirteenBytes", Truncated(good, 13), Kind::Read, "file header cut short: 13 of 14 bytes"},
        {"EndsInHeaderSize", Truncated(good, 16), Kind::Read, "header size cut short: 2 of 4 bytes"},
        {"EndsInInfoHeader", Truncated(good, 40), Kind::Read, "information header cut short: 22 of 36 bytes"},
        {"EndsInCoreHeader", Truncated(Header([](Bmp& b) { b.headerSize = 12; }), 20), Kind::Read,
         "core header cut short: 2 of 8 bytes"},
        {"EndsInMasks",
         Truncated(Header([](Bmp& b) {
                       // Behind a 40-byte header the masks start at byte 54, so the cut at 60
                       // falls in the middle of the second one.
                       b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x07E0, 0x001F};
                   }),
                   60),
         Kind::Read, "colour masks cut short: 6 of 12 bytes"},
        {"EndsInColorTable", Truncated(Header([](Bmp& b) { b.bitCount = 8, b.palette.assign(256, 0); }), 54 + 1000),
         Kind::Read, "colour table cut short: 1000 of 1024 bytes"},
        {"EndsInCoreColorTable",
         Truncated(Header([](Bmp& b) { b.headerSize = 12, b.bitCount = 8, b.palette.assign(256, 0); }), 26 + 700),
         Kind::Read, "colour table cut short: 700 of 768 bytes"},
        // A header longer than any known generation is read to its end before
        // it is refused, so a file that stops first is cut short.
        {"HeaderSize125EndsInColorTable",
         Truncated(Header([](Bmp& b) { b.headerSize = 125, b.bitCount = 8, b.palette.assign(256, 0); }), 14 + 125 + 12),
         Kind::Read, "colour table cut short: 12 of 1024 bytes"},
        {"HeaderSizeAboveFile", Truncated(Header([](Bmp& b) { b.headerSize = 0x10000; }), 14 + 4 + 48), Kind::Read,
         "information header cut short: 48 of 65532 bytes"},
        {"NotBM",
         [] {
             // Just the two signature bytes are changed, so nothing else in the file can be the
             // cause of the refusal.
             Bytes b = Header([](Bmp&) {});
             b[0] = 0x89;
             b[1] = 'P';
             return b;
         }(),
         Kind::Invalid, "file does not start with BM"},
        {"TextFile", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n', '\n', '\n'}, Kind::Invalid,
         "file does not start with BM"},
        {"TwoPlanes", Header([](Bmp& b) { b.planes = 2; }), Kind::Invalid, "planes is 2, not 1"},
        {"CoreZeroPlanes", Header([](Bmp& b) { b.headerSize = 12, b.planes = 0; }), Kind::Invalid,
         "planes is 0, not 1"},
        {"HeaderSize3", Header([](Bmp& b) { b.headerSize = 3; }), Kind::Invalid,
         "header size 3 is below 40 and not 12"},
        {"HeaderSize20", Header([](Bmp& b) { b.headerSize = 20; }), Kind::Invalid,
         "header size 20 is below 40 and not 12"},
        {"HeaderSize125", Header([](Bmp& b) { b.headerSize = 125; }), Kind::Invalid,
         "header size 125 is not one of a known generation"},
        {"WidthZero", Header([](Bmp& b) { b.width = 0; }), Kind::Invalid, "width is 0"},
        {"WidthNegative", Header([](Bmp& b) { b.width = -2; }), Kind::Invalid, "width is -2"},
        {"HeightZero", Header([](Bmp& b) { b.height = 0; }), Kind::Invalid, "height is 0"},
        {"CoreWidthZero", Header([](Bmp& b) { b.headerSize = 12, b.width = 0; }), Kind::Invalid, "width is 0"},
        {"CoreHeightZero", Header([](Bmp& b) { b.headerSize = 12, b.height = 0; }), Kind::Invalid, "height is 0"},
        {"BitCount0", Header([](Bmp& b) { b.bitCount = 0; }), Kind::Invalid, "BI_RGB with 0 bits per pixel"},
        {"BitCount2", Header([](Bmp& b) { b.bitCount = 2; }), Kind::Invalid, "BI_RGB with 2 bits per pixel"},
        {"BitCount64", Header([](Bmp& b) { b.bitCount = 64; }), Kind::Invalid, "BI_RGB with 64 bits per pixel"},
        {"BitFieldsAt24", Header([](Bmp& b) { b.compression = 3; }), Kind::Invalid,
         "BI_BITFIELDS with 24 bits per pixel"},
        {"BitFieldsAt8", Header([](Bmp& b) { b.compression = 3, b.bitCount = 8; }), Kind::Invalid,
         "BI_BITFIELDS with 8 bits per pixel"},
        {"Rle8At4Bits", Header([](Bmp& b) { b.compression = 1, b.bitCount = 4; }), Kind::Invalid,
         "RLE8 with 4 bits per pixel"},
        {"Rle4At8Bits", Header([](Bmp& b) { b.compression = 2, b.bitCount = 8; }), Kind::Invalid,
         "RLE4 with 8 bits per pixel"},
        {"Rle8TopDown", Header([](Bmp& b) { b.compression = 1, b.bitCount = 8, b.height = -2; }), Kind::Invalid,
         "RLE8 stored top row first"},
        {"Rle4TopDown", Header([](Bmp& b) { b.compression = 2, b.bitCount = 4, b.height = -2; }), Kind::Invalid,
         "RLE4 stored top row first"},
        {"CompressionJpeg", Header([](Bmp& b) { b.compression = 4; }), Kind::Invalid,
         "compression 4 with 24 bits per pixel"},
        {"CompressionPng", Header([](Bmp& b) { b.compression = 5; }), Kind::Invalid,
         "compression 5 with 24 bits per pixel"},
        {"CompressionAlphaBitFields", Header([](Bmp& b) { b.compression = 6, b.bitCount = 32; }), Kind::Invalid,
         "compression 6 with 32 bits per pixel"},
        {"Compression99", Header([](Bmp& b) { b.compression = 99; }), Kind::Invalid,
         "compression 99 with 24 bits per pixel"},
        {"ClrUsed257", Header([](Bmp& b) { b.bitCount = 8, b.clrUsed = 257; }), Kind::Invalid,
         "colour table of 257 entries, more than 256"},
        // Rows are counted in an int: 2^31 of them are one too many.
        {"HeightMinusTwoToThe31", Header([](Bmp& b) { b.width = 0x7FFFFFFF, b.height = -0x7FFFFFFF - 1; }),
         Kind::Invalid, "height is -2147483648"},
    };
    return cases;
}

class FailureTest : public testing::TestWithParam<FailureCase> {};

// Loads a good picture first and the bad file over it, then checks the exception's type, message
// and reason and that the first picture is still there.
TEST_P(FailureTest, RaisesCatalogueMessageForItsReasonAndKeepsImage) {
    const FailureCase& c = GetParam();
    TBitmap bitmap;
    // The picture is 1 x 1, a width no failure case uses, so a size taken over from the bad file
    // would be noticed.
    const Bytes before = test::Bmp24({{0x112233}});
    bitmap.LoadFromMemory(before.data(), before.size());
    try {
        bitmap.LoadFromMemory(c.file.data(), c.file.size());
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        // Which handler runs shows the type that was thrown; this check ties it to the type the
        // case asked for. An exception of a type not caught here leaves the test body, and
        // GoogleTest reports it as a failure.
        EXPECT_EQ(c.kind, Kind::Read);
        EXPECT_EQ(e.Message(), "Stream read error");
        EXPECT_EQ(e.Reason(), c.reason);
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(c.kind, Kind::Invalid);
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
        EXPECT_EQ(e.Reason(), c.reason);
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(c.kind, Kind::Memory);
        EXPECT_EQ(e.Message(), "Out of memory");
        EXPECT_EQ(e.Reason(), c.reason);
    }
    // A failed load leaves the image as it was.
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.Pixel(0, 0), C(0x112233));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, testing::ValuesIn(FailureCases()),
                         [](const auto& row) { return row.param.name; });

// A file of 0 bytes is a valid empty picture, unlike one of 1 byte, which the OneByte case expects
// to raise a read error.
TEST(BitmapReader, EmptyFileLoadsAsImageWithoutPixels) {
    test::TempDir dir;
    test::WriteFile(dir / "empty.bmp", {});
    TBitmap bitmap;
    // Gives the bitmap a size beforehand, so the zeros checked below must come from the load and
    // not from a fresh object.
    bitmap.SetWidth(3);
    bitmap.SetHeight(3);
    bitmap.LoadFromFile(dir / "empty.bmp");
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.Width(), 0);
    EXPECT_EQ(bitmap.Height(), 0);
    EXPECT_FALSE(IsMonochrome(bitmap));
    EXPECT_EQ(bitmap.Pixel(0, 0), kInvalidColor);
    // With no bottom-left pixel to take, the result is kInvalidColor itself, without the palette
    // flag added.
    EXPECT_EQ(bitmap.TransparentColor(), kInvalidColor);
}

TEST(BitmapReader, IgnoresOffsetFileSizeSizeImageAndTrailingBytes) {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.pixels = PackRows(24, {{R, G}, {B, W}});
    // Built before the fields are changed, because the same Bmp then produces the odd file.
    const Bytes plain = bmp.Build();
    // Each of these values contradicts the file: the pixels start at 54, the file has 75 bytes and
    // the pixel rows take 16. Build writes nonzero values as given, so they reach the reader
    // unchanged.
    bmp.offBits = 1000;
    bmp.fileSize = 7;
    bmp.sizeImage = 3;
    bmp.pixels.insert(bmp.pixels.end(), {1, 2, 3, 4, 5});
    const Bytes odd = bmp.Build();
    TBitmap a, b;
    a.LoadFromMemory(plain.data(), plain.size());
    b.LoadFromMemory(odd.data(), odd.size());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y));
}

TEST(BitmapReader, FileEndingInsidePixelsLeavesMissingRowsZero) {
    // Bottom row first: only the bottom row is in the file; the rows above
    // take index 0 (the table's first colour).
    Bytes file = Indexed(40, 8, Palette({G, R}), {{1, 1}, {1, 1}, {1, 1}}, 2);
    // A row of 2 pixels is padded to 4 bytes, so there are 12 pixel bytes. Taking off 8 removes
    // the upper two rows and 2 more the padding of the bottom row, which leaves just its two
    // indexes.
    file.resize(file.size() - 8 - 2);
    test::TempDir dir;
    test::WriteFile(dir / "cut.bmp", file);
    // Runs once from memory and once from the file, since a short file has to end the same way on
    // both paths.
    for (int fromFile = 0; fromFile < 2; ++fromFile) {
        TBitmap bitmap;
        if (fromFile)
            bitmap.LoadFromFile(dir / "cut.bmp");
        else
            bitmap.LoadFromMemory(file.data(), file.size());
        EXPECT_EQ(bitmap.Pixel(0, 2), C(R));
        EXPECT_EQ(bitmap.Pixel(1, 2), C(R));
        EXPECT_EQ(bitmap.Pixel(0, 0), C(G));
        EXPECT_EQ(bitmap.Pixel(1, 1), C(G));
    }
}

TEST(BitmapReader, FileAndMemoryGiveTheSamePicture) {
    // The channels are 10, 8 and 6 bits wide, so both ways of loading have to scale each one
    // differently.
    const Bytes file = Direct(40, 32, 3, {0x3FF00000, 0x0000FF00, 0x3F}, {{0x3FF000FF, 0x200AB00}, {1, 2}});
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", file);
    TBitmap fromFile, fromMemory;
    fromFile.LoadFromFile(dir / "a.bmp");
    fromMemory.LoadFromMemory(file.data(), file.size());
    // Without this, two empty bitmaps would pass, as both would answer kInvalidColor for each
    // pixel.
    ASSERT_EQ(fromFile.Width(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(fromFile.Pixel(x, y), fromMemory.Pixel(x, y));
}

TEST(BitmapReader, RunLengthPictureIsBoundedByItsOwnStorage) {
    // 16385 x 16384 at 8 bits takes 256 MiB, under the bound, though the same
    // picture at 32 bits per pixel would not fit: it loads, run-length or not.
    const Bytes rle = RunLength(8, 16385, 16384, Palette({G, R}), {2, 1, 0, 1});  // two pixels of index 1
    // The uncompressed twin of the run-length file: the same two pixels of index 1 at the start of
    // the bottom row and nothing after them.
    Bmp plain;
    plain.bitCount = 8;
    plain.width = 16385;
    plain.height = 16384;
    plain.palette = {G, R};
    plain.clrUsed = 2;
    plain.pixels = {1, 1};  // the file ends inside the bottom row
    // Both files are tiny, as the pixels they leave out read as index 0; the large storage arises
    // on loading. At 32 bits the picture would take 16385 x 4 x 16384 = 1,073,807,360 bytes,
    // 65,536 more than 1 GiB.
    for (const Bytes& file : {rle, plain.Build()}) {
        TBitmap bitmap;
        bitmap.LoadFromMemory(file.data(), file.size());
        ASSERT_EQ(bitmap.Width(), 16385);
        ASSERT_EQ(bitmap.Height(), 16384);
        // Row 16383 is the bottom one. Pixel 1 is the last the data sets, pixel 2 the first it
        // does not, and the top-right corner checks the far end of the storage.
        EXPECT_EQ(bitmap.Pixel(1, 16383), C(R));
        EXPECT_EQ(bitmap.Pixel(2, 16383), C(G));
        EXPECT_EQ(bitmap.Pixel(16384, 0), C(G));
    }
}

struct OpenFailure {
    std::string name;
    std::string path;  // relative to the test's folder
    std::string reason;
};

TEST(BitmapReader, RunLengthDataOfOverOneGibibyteLoadsAsTheSampledReadingTakesIt) {
    // A 1 x 1 picture whose header claims 4 GiB of run-length data in a
    // sparse file of 1.5 GiB: the codes end the picture at once, and what
    // follows them is read as the file holds it.
    Bmp bmp;
    bmp.width = 1;
    bmp.height = 1;
    bmp.bitCount = 8;
    bmp.compression = 1;
    // Just below 4 GiB and far more than the file holds, so the claimed length cannot be met from
    // the file.
    bmp.sizeImage = 0xFFFFFFF0u;
    // clrUsed stays 0, so the table must have all 256 entries, or the codes would be taken for
    // part of it.
    bmp.palette.assign(256, 0x123456);
    bmp.pixels = {0, 1};
    test::TempDir dir;
    const std::string path = dir / "huge.bmp";
    test::WriteFile(path, bmp.Build());
    // Extends the file to 3 x 2^29 bytes. The added part reads as zeros and need not take up disk
    // space where sparse files are supported.
    ASSERT_EQ(::truncate(path.c_str(), 3LL << 29), 0);
    TBitmap bitmap;
    ASSERT_NO_THROW(bitmap.LoadFromFile(path));
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0x563412u);  // index 0, never set by a code
}

TEST(BitmapReader, OpenFailureNamesAbsolutePathAndReason) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder.bmp");
    // The paths below go through sub/.., and the system can resolve that only if the folder
    // exists. Without it the pipe, the folder and the plain file would all be reported as missing.
    std::filesystem::create_directory(dir / "sub");
    // A regular file used as if it were a folder, which makes opening plain/x.bmp fail with "Not a
    // directory".
    test::WriteFile(dir / "plain", {1});
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);  // no writer: a blocking open would wait forever
    const std::vector<OpenFailure> failures = {
        {"missing", "missing.bmp", "No such file or directory"},
        {"folder", "folder.bmp", "Is a directory"},
        {"under a file", "plain/x.bmp", "Not a directory"},
        {"pipe", "pipe.bmp", "Not a regular file"},
    };
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Read back rather than taken from dir, because the system reports the path with symbolic
    // links resolved, and the temporary folder may be reached through one.
    const std::string here = std::filesystem::current_path();
    for (const OpenFailure& f : failures) {
        TBitmap bitmap;
        try {
            bitmap.LoadFromFile("./sub/../" + f.path);
            // Not fatal on purpose: FAIL would return at once, skipping the other paths and the
            // line that restores the working directory.
            ADD_FAILURE() << f.name << ": loaded";
        } catch (const EFOpenError& e) {
            // The message must show the absolute path with ./sub/../ folded away, not the path as
            // it was passed in.
            EXPECT_EQ(e.Message(), "Cannot open file \"" + here + "/" + f.path + "\". " + f.reason) << f.name;
        }
        EXPECT_TRUE(bitmap.Empty());
    }
    std::filesystem::current_path(previous);
}

TEST(Bitmap, PixelOutsideImageIsInvalidColor) {
    const Bytes file = test::Bmp24({{R, G}, {B, W}});
    TBitmap bitmap;
    bitmap.LoadFromMemory(file.data(), file.size());
    // One step outside the 2 x 2 image on each side, while the other coordinate stays inside.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {2, 0}, {0, 2}})
        EXPECT_EQ(bitmap.Pixel(x, y), kInvalidColor);
}

TEST(Bitmap, OneBitImageIsMonochromeWithWhiteTransparentColor) {
    // Neither the bottom-left pixel nor the table holds white.
    const Bytes file = test::Bmp1({{0, 1}, {0, 1}}, R, G);
    TBitmap bitmap;
    bitmap.LoadFromMemory(file.data(), file.size());
    EXPECT_TRUE(IsMonochrome(bitmap));
    // White, 0x00FFFFFF, with the palette-relative flag in the top byte.
    EXPECT_EQ(bitmap.TransparentColor(), 0x02FFFFFFu);
}

TEST(Bitmap, ExplicitTransparentColorIsResolvedAndFlagged) {
    const Bytes file = test::Bmp24({{R}});
    TBitmap bitmap;
    bitmap.LoadFromMemory(file.data(), file.size());
    bitmap.SetTransparentColor(0x00123456);
    EXPECT_EQ(bitmap.TransparentColor(), 0x02123456u);
    bitmap.SetTransparentColor(kInvalidColor);  // system colour 255: black
    EXPECT_EQ(bitmap.TransparentColor(), 0x02000000u);
    // clDefault drops the explicit colour and goes back to the automatic one, the bottom-left
    // pixel, which here is the single red pixel.
    bitmap.SetTransparentColor(clDefault);
    EXPECT_EQ(bitmap.TransparentColor(), C(R) | kPaletteRelativeFlag);
}

TEST(Bitmap, CopiesSharePixelsUntilOneIsWritten) {
    const Bytes file = test::Bmp24({{R, G}});
    TBitmap original;
    original.LoadFromMemory(file.data(), file.size());
    original.SetTransparentColor(0x00ABCDEF);
    TBitmap copy(original);
    // Equal addresses show that copying did not duplicate the pixels.
    EXPECT_EQ(copy.Data(), original.Data());
    EXPECT_EQ(copy.TransparentColor(), 0x02ABCDEFu);
    // The write must give the copy storage of its own first; otherwise it would change the
    // original too, which the checks below rule out.
    copy.SetPixel(0, 0, C(B));
    EXPECT_NE(copy.Data(), original.Data());
    EXPECT_EQ(copy.Pixel(0, 0), C(B));
    EXPECT_EQ(original.Pixel(0, 0), C(R));
    EXPECT_EQ(copy.BitsPerPixel(), 24);
}

TEST(Bitmap, WidthThenHeightMakesWhite32BitImage) {
    TBitmap bitmap;
    bitmap.SetWidth(3);
    // One dimension is still 0, so there are no pixels yet; setting the height creates them.
    EXPECT_TRUE(bitmap.Empty());
    bitmap.SetHeight(2);
    ASSERT_FALSE(bitmap.Empty());
    EXPECT_EQ(bitmap.BitsPerPixel(), 32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bitmap.Pixel(x, y), clWhite);
    bitmap.SetPixel(1, 1, 0x80000000 | 255);  // a system colour beyond the table: black
    EXPECT_EQ(bitmap.Pixel(1, 1), clBlack);
}

TEST(Bitmap, WritesNearestColorIntoIndexedAnd16BitImages) {
    const Bytes indexed = Indexed(40, 4, Palette({R, G, B}), {{0, 0}}, 3);
    TBitmap a;
    a.LoadFromMemory(indexed.data(), indexed.size());
    // 0x1010F0 is not in the table. It differs from blue by about 16 in each channel and from red
    // and green by far more in two of them, so the blue entry's index is stored.
    a.SetPixel(1, 0, C(0x1010F0));
    EXPECT_EQ(a.Pixel(1, 0), C(B));
    const Bytes sixteen = Direct(40, 16, 0, {}, {{0, 0}});
    TBitmap b;
    b.LoadFromMemory(sixteen.data(), sixteen.size());
    // In 5-5-5 green 0x80 is stored as 16 and widens to (16<<3)|(16>>2) = 0x84. The pixel
    // therefore reads back as 0xFF8400, not as the colour written.
    b.SetPixel(0, 0, C(0xFF8000));
    EXPECT_EQ(b.Pixel(0, 0), C(0xFF8400));
}

}  // namespace
}  // namespace korvanix::test
