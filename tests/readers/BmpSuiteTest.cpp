// The public bitmap collection (valid g/, questionable q/, invalid b/) through
// load, conversion at every icon size and encoding. Every file must load or
// fail with a catalogue message; which ones fail is fixed by our header rules.
// Files that show the same picture in different formats must decode to the
// same pixels and give byte-identical icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/image/Bitmap.h"
#include "convert/sampling/SampledPicture.h"
#include "failure/DescribeFailure.h"
#include "failure/Failure.h"

namespace korvanix::test {
namespace {

namespace fs = std::filesystem;
namespace msg = messages;

const fs::path kSuite = KORVANIX_BMPSUITE_DIR;

bool SuitePresent() {
    return fs::is_directory(kSuite);
}

// "g/pal8.bmp", "q/...", "b/..." in a stable order.
std::vector<std::string> SuiteFiles() {
    std::vector<std::string> files;
    // An absent collection gives an empty list instead of an error, since this also runs while the
    // tests are being registered, where nothing could be skipped yet.
    if (!SuitePresent())
        return files;
    for (const char* folder : {"g", "q", "b"}) {
        // With an error code, a subfolder that cannot be opened yields no entries instead of
        // throwing. BmpSuite.IsPresent notices the shortfall by counting the files.
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(kSuite / folder, error)) {
            if (entry.path().extension() == ".bmp")
                files.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified. Sorting the full relative names puts b/ before g/ before q/,
    // whatever order the loop took.
    std::sort(files.begin(), files.end());
    return files;
}

// Both texts are compared exactly: message with the exception's what(), reason with its Reason().
struct Refusal {
    const char* message;
    const char* reason;
};

// Files our rules refuse, with the message and the reader's reason. Every
// other file of the collection, in any folder, must load.
const std::map<std::string, Refusal>& Refusals() {
    // One static map serves every call, so an iterator from find() in one call may be compared
    // with end() from another, as the load test does.
    static const std::map<std::string, Refusal> refusals = {
        {"b/badbitcount.bmp", {msg::kBitmapNotValid, "BI_RGB with 30000 bits per pixel"}},
        {"b/badpalettesize.bmp", {msg::kBitmapNotValid, "colour table of 305402420 entries, more than 256"}},
        {"b/badplanes.bmp", {msg::kBitmapNotValid, "planes is 30000, not 1"}},
        {"b/badwidth.bmp", {msg::kBitmapNotValid, "width is -127"}},
        {"b/rletopdown.bmp", {msg::kBitmapNotValid, "RLE8 stored top row first"}},
        // OS/2 Huffman coding takes the value of BI_BITFIELDS.
        {"q/pal1huffmsb.bmp", {msg::kBitmapNotValid, "BI_BITFIELDS with 1 bits per pixel"}},
        {"q/pal2.bmp", {msg::kBitmapNotValid, "BI_RGB with 2 bits per pixel"}},
        {"q/pal2color.bmp", {msg::kBitmapNotValid, "BI_RGB with 2 bits per pixel"}},
        {"q/pal8os2v2-16.bmp", {msg::kBitmapNotValid, "header size 16 is below 40 and not 12"}},
        {"q/pal8oversizepal.bmp", {msg::kBitmapNotValid, "colour table of 300 entries, more than 256"}},
        {"q/rgb24jpeg.bmp", {msg::kBitmapNotValid, "compression 4 with 0 bits per pixel"}},
        {"q/rgb24largepal.bmp", {msg::kBitmapNotValid, "colour table of 300 entries, more than 256"}},
        {"q/rgb24png.bmp", {msg::kBitmapNotValid, "compression 5 with 0 bits per pixel"}},
        {"q/rgb24rle24.bmp", {msg::kBitmapNotValid, "compression 4 with 24 bits per pixel"}},
        {"q/rgba32abf.bmp", {msg::kBitmapNotValid, "compression 6 with 32 bits per pixel"}},
        {"q/rgba64.bmp", {msg::kBitmapNotValid, "BI_RGB with 64 bits per pixel"}},
    };
    return refusals;
}

// Picture sizes from the collection's README; every other file is 127 x 64.
std::pair<int, int> PictureSize(const std::string& file) {
    static const std::map<std::string, std::pair<int, int>> sizes = {
        // A few bytes of a huge picture: what they hold loads, the rest is 0.
        {"b/reallybig.bmp", {3000000, 2000000}}, {"g/pal8nonsquare.bmp", {127, 32}}, {"g/pal8w124.bmp", {124, 61}},
        {"g/pal8w125.bmp", {125, 62}},           {"g/pal8w126.bmp", {126, 63}},
    };
    const auto found = sizes.find(file);
    return found == sizes.end() ? std::pair{127, 64} : found->second;
}

// Size of an icon file with one 32-bit image: 22 bytes of icon header and directory entry, a
// 40-byte bitmap header, four bytes a pixel, then the mask. For side 16 that is 62 + 1024 + 64 =
// 1150.
std::size_t IconFileSize(int side) {
    // Mask rows hold one bit a pixel and are padded to whole 4-byte units: 24 pixels take 4 bytes,
    // 48 pixels take 8.
    const std::size_t maskStride = ((static_cast<std::size_t>(side) + 31) / 32) * 4;
    return 22 + 40 + static_cast<std::size_t>(side) * side * 4 + maskStride * side;
}

// Reads the icon file's own pixels back (rows bottom first, BGRA, then the AND
// mask) and compares them with the icon it was made from.
void ExpectFileMatchesIcon(const std::vector<std::uint8_t>& bytes, const TIcon& icon) {
    const int side = icon.Width();
    // The size must be right before any pixel is read, as the offsets below index bytes without a
    // check. A failure leaves this function only; the calling test goes on.
    ASSERT_EQ(bytes.size(), IconFileSize(side));
    const std::size_t colorStart = 22 + 40;
    const std::size_t maskStart = colorStart + static_cast<std::size_t>(side) * side * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(side) + 31) / 32) * 4;
    // Counts reported pixels so that both loops stop after five, since a wrong offset would
    // otherwise report nearly the whole icon.
    int wrong = 0;
    for (int y = 0; y < side && wrong < 5; ++y) {
        // The icon counts y from the top but the file stores the bottom row first: for side 16, y
        // 0 is row 15.
        const int row = side - 1 - y;
        for (int x = 0; x < side && wrong < 5; ++x) {
            const std::uint8_t* bgra = &bytes[colorStart + (static_cast<std::size_t>(row) * side + x) * 4];
            // TColor keeps red in the lowest byte while the file stores blue first, so the outer
            // two channels trade places.
            const TColor color = bgra[2] | (bgra[1] << 8) | (bgra[0] << 16);
            // The leftmost pixel is the highest bit of its byte: x 10 is in byte 1, shifted down
            // by 5.
            const bool maskBit = (bytes[maskStart + row * maskStride + x / 8] >> (7 - x % 8)) & 1;
            const bool transparent = icon.IsTransparent(x, y);
            // Transparency is stored twice, as a mask bit and as alpha, and both must agree with
            // the icon. Alpha is either 0 or 255, and a transparent pixel must also be black.
            if (color != icon.ColorPixel(x, y) || maskBit != transparent || bgra[3] != (transparent ? 0x00 : 0xFF) ||
                (transparent && color != clBlack)) {
                ADD_FAILURE() << "icon file differs from the icon at (" << x << ", " << y << ")";
                ++wrong;
            }
        }
    }
}

// The parameter is a path relative to kSuite, such as g/pal8.bmp, and is also the key into
// Refusals and PictureSize.
class BmpSuiteFile : public testing::TestWithParam<std::string> {};

TEST_P(BmpSuiteFile, LoadsOrFailsWithCatalogueMessageThenConvertsAtEverySize) {
    const std::string file = GetParam();
    // Stays at end() for a file that must load. Both outcomes below are held against it, so a file
    // that starts or stops loading fails the test either way.
    const auto refusal = Refusals().find(file);
    TBitmap source;
    try {
        source.LoadFromFile((kSuite / file).string());
    } catch (const Exception& failure) {
        EXPECT_TRUE(IsCatalogueMessage(failure.what())) << "message outside the catalogue: " << failure.what();
        EXPECT_TRUE(source.Empty()) << "a failed load changed the bitmap";
        // Must be fatal, because the next lines read through refusal, which points at no entry
        // when the file is missing from the table.
        ASSERT_NE(refusal, Refusals().end()) << "refused with \"" << failure.what() << "\" but our rules load it";
        EXPECT_STREQ(failure.what(), refusal->second.message) << refusal->second.reason;
        EXPECT_EQ(failure.Reason(), refusal->second.reason);
        // A correctly refused file has no picture, so the conversion checks are left out.
        return;
    }
    // The text after the macro is evaluated only on failure, and then refusal points at an entry,
    // so reading its reason there is valid.
    ASSERT_EQ(refusal, Refusals().end()) << "loaded, but our rules refuse it: " << refusal->second.reason;

    const auto [width, height] = PictureSize(file);
    EXPECT_EQ(source.Width(), width);
    EXPECT_EQ(source.Height(), height);
    // The window reads only what it shows and converts, once for every size.
    const SampledPicture window = ReadSampledPictureFile((kSuite / file).string(), WindowIconSizes());
    EXPECT_EQ(window.Width(), width);
    EXPECT_EQ(window.Height(), height);
    for (int side : kIconSides) {
        SCOPED_TRACE("icon size " + std::to_string(side));
        const TIcon icon = CreateIconFromBitmap(source, side, side);
        ASSERT_FALSE(icon.Empty());
        ASSERT_EQ(icon.Width(), side);
        ASSERT_EQ(icon.Height(), side);
        // These bytes come from the fully loaded bitmap. They are checked against the icon first
        // and then serve as the reference for the window's path.
        const std::vector<std::uint8_t> bytes = EncodeIconFile(icon);
        ExpectFileMatchesIcon(bytes, icon);
        // The picture read by sampling supplies a bitmap for this size, and the icon made from it
        // must match the one from the full load byte for byte.
        TBitmap standIn = window.StandIn(side, side);
        EXPECT_EQ(EncodeIconFile(CreateIconFromBitmap(standIn, side, side)), bytes) << "the window's icon differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Collection, BmpSuiteFile, testing::ValuesIn(SuiteFiles()),
                         [](const testing::TestParamInfo<std::string>& row) {
                             // Drops the four characters of ".bmp"; SuiteFiles lists no other
                             // extension. The rest becomes the test name, so g/pal8-0.bmp runs as
                             // g_pal8_0.
                             std::string name = row.param.substr(0, row.param.size() - 4);
                             for (char& c : name) {
                                 // GoogleTest accepts only letters, digits and underscores here.
                                 // The cast matters because isalnum is undefined for negative char
                                 // values.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });
// Without the collection the parameter list is empty, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BmpSuiteFile);

TEST(BmpSuite, IsPresent) {
    if (!SuitePresent())
        GTEST_SKIP() << "no bitmap collection at " << kSuite << ": its tests are skipped";
    // A lower bound catches an incomplete collection, which would otherwise just run fewer tests
    // and still pass.
    EXPECT_GE(SuiteFiles().size(), 90u);
}

// One picture stored in several formats: all must decode to the same pixels
// and give byte-identical icon files, whatever path each format takes.
struct SamePicture {
    const char* name;
    std::vector<std::string> files;
    // A few pixels as an independent reader shows them (0x00BBGGRR).
    std::vector<std::tuple<int, int, TColor>> anchors;
};

// The first file of each entry is the reference: the others are compared with it, and the anchors
// are checked on it alone. Names must stay distinct after '-' becomes '_', as they become test
// names.
std::vector<SamePicture> SamePictures() {
    const TColor red = 0x000000FF;
    return {
        {"pal8",
         {"g/pal8.bmp", "g/pal8-0.bmp", "g/pal8topdown.bmp", "g/pal8rle.bmp", "g/pal8os2.bmp", "g/pal8v4.bmp",
          "g/pal8v5.bmp"},
         {{0, 0, red}, {0, 63, clBlack}, {10, 10, 0x006655FF}, {126, 0, 0x00CCAA99}}},
        {"rgb24",
         {"g/rgb24.bmp", "g/rgb24pal.bmp", "g/rgb32.bmp", "g/rgb32bf.bmp", "g/rgb32bfdef.bmp", "q/rgb32fakealpha.bmp"},
         {{0, 0, red}, {0, 63, clBlack}, {10, 10, 0x005252D7}, {126, 0, 0x00BD9F9F}}},
        {"pal4", {"g/pal4.bmp", "g/pal4rle.bmp"}, {{0, 0, red}, {0, 63, clBlack}, {10, 10, 0x00FF80FF}}},
        {"pal1", {"g/pal1.bmp", "g/pal1wb.bmp"}, {{0, 0, clWhite}, {0, 63, clBlack}}},
        {"rgb16-555", {"g/rgb16.bmp", "g/rgb16bfdef.bmp", "q/rgb16faketrns.bmp"}, {{0, 63, clBlack}}},
        {"rgb16-565", {"g/rgb16-565.bmp", "g/rgb16-565pal.bmp"}, {{0, 63, clBlack}}},
    };
}

// Pixels go row by row from y 0, so pixel (x, y) is at index y * width + x. The mismatch report
// below turns an index back into a position by this rule.
std::vector<TColor> AllPixels(const TBitmap& image) {
    std::vector<TColor> pixels;
    pixels.reserve(static_cast<std::size_t>(image.Width()) * image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            pixels.push_back(image.Pixel(x, y));
    }
    return pixels;
}

// GoogleTest finds this by argument type and prints the picture's name instead of the raw bytes of
// the struct.
void PrintTo(const SamePicture& picture, std::ostream* out) {
    *out << picture.name;
}

class BmpSuitePicture : public testing::TestWithParam<SamePicture> {};

TEST_P(BmpSuitePicture, EveryFormatGivesTheSamePixelsAndIcons) {
    // The list of pictures is fixed, so these tests exist even without the collection and must
    // skip themselves.
    if (!SuitePresent())
        GTEST_SKIP() << "no bitmap collection at " << kSuite;
    const SamePicture& picture = GetParam();

    TBitmap reference;
    reference.LoadFromFile((kSuite / picture.files.front()).string());
    // Comparing formats with each other would miss an error they all share, so fixed colours pin
    // down the reference first.
    for (const auto& [x, y, color] : picture.anchors)
        EXPECT_EQ(reference.Pixel(x, y), color) << picture.files.front() << " at (" << x << ", " << y << ")";
    const std::vector<TColor> referencePixels = AllPixels(reference);
    std::map<int, std::vector<std::uint8_t>> referenceIcons;
    for (int side : kIconSides)
        referenceIcons[side] = EncodeIconFile(CreateIconFromBitmap(reference, side, side));

    for (std::size_t i = 1; i < picture.files.size(); ++i) {
        const std::string& file = picture.files[i];
        SCOPED_TRACE(file + " against " + picture.files.front());
        TBitmap other;
        other.LoadFromFile((kSuite / file).string());
        // Equal sizes are a precondition of the comparison: std::mismatch is given no end for the
        // reference pixels and would read past them if this picture were larger.
        ASSERT_EQ(other.Width(), reference.Width());
        ASSERT_EQ(other.Height(), reference.Height());
        const std::vector<TColor> pixels = AllPixels(other);
        const auto mismatch = std::mismatch(pixels.begin(), pixels.end(), referencePixels.begin());
        if (mismatch.first != pixels.end()) {
            // The index becomes a position by the width: in a picture 127 wide, index 130 is (3,
            // 1).
            const auto at = mismatch.first - pixels.begin();
            ADD_FAILURE() << "first differing pixel at (" << at % other.Width() << ", " << at / other.Width()
                          << "): " << std::hex << *mismatch.first << " instead of " << *mismatch.second;
        }
        // Icons are compared even after a pixel mismatch, which does not end the test, so one run
        // shows whether the difference reaches the icons.
        for (int side : kIconSides)
            EXPECT_EQ(EncodeIconFile(CreateIconFromBitmap(other, side, side)), referenceIcons[side])
                << "icon of size " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BmpSuitePicture, testing::ValuesIn(SamePictures()),
                         [](const testing::TestParamInfo<SamePicture>& row) {
                             std::string name = row.param.name;
                             // A hyphen is not allowed in a GoogleTest name: rgb16-555 runs as
                             // rgb16_555.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A one-bit picture's transparent colour is white whatever its corner holds:
// white pixels become transparent, and a table without white gives none.
TEST(BmpSuiteMonochrome, WhiteIsTheKeyOfOneBitPictures) {
    if (!SuitePresent())
        GTEST_SKIP() << "no bitmap collection at " << kSuite;
    // The first file's table has white and the second's does not, so the same conversion must give
    // some transparent pixels for one and none for the other.
    for (const char* file : {"g/pal1.bmp", "g/pal1bg.bmp"}) {
        SCOPED_TRACE(file);
        TBitmap source;
        source.LoadFromFile((kSuite / file).string());
        const TIcon icon = CreateIconFromBitmap(source, 64, 64);
        int transparent = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x)
                transparent += icon.IsTransparent(x, y);
        }
        if (std::string(file) == "g/pal1.bmp")
            EXPECT_GT(transparent, 0);
        else
            EXPECT_EQ(transparent, 0);
    }
}

}  // namespace
}  // namespace korvanix::test
