// Copying a surface onto a one-bit image: pixels of the source's background
// colour become 1, others 0, and only the part inside both images is copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/image/Bitmap.h"
#include "convert/image/Canvas.h"
#include "tests/convert/BmpBuilder.h"

namespace korvanix::test {
namespace {

// Builds one 10 x 3 picture in two ways, drawn pixel by pixel and loaded from file bytes, and
// copies each onto a new 9 x 4 mask for every pair of rectangles. The expected bits come from the
// literal grid, not from reading the source bitmap back, so both forms must give the same answer.
// The background colour is set on the source's canvas before the copy, since it decides which
// pixels become ones.
constexpr std::uint32_t kKey = 0x336699;  // 0xRRGGBB
// 0x336698 misses the key by one in blue, so a copy that matches colours only roughly fails.
const std::vector<std::vector<std::uint32_t>> kPicture = {
    {kKey, 0x000000, kKey, 0xFFFFFF, kKey, kKey, 0x336698, kKey, 0x112233, kKey},
    {0x000000, kKey, kKey, kKey, 0xFFFFFF, 0x000000, kKey, 0x000000, kKey, 0x000000},
    {kKey, kKey, 0x000000, kKey, kKey, 0x000000, 0xFFFFFF, kKey, kKey, kKey},
};

// Swaps red and blue: 0x336699 becomes 0x996633.
TColor AsColor(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The picture as the display's 32-bit image (drawn pixel by pixel), or as
// a 24-bit file loaded as it is.
TBitmap DisplayPicture() {
    TBitmap bitmap;
    bitmap.SetWidth(int(kPicture[0].size()));
    bitmap.SetHeight(int(kPicture.size()));
    for (std::size_t y = 0; y < kPicture.size(); ++y)
        for (std::size_t x = 0; x < kPicture[y].size(); ++x)
            bitmap.SetPixel(int(x), int(y), AsColor(kPicture[y][x]));
    return bitmap;
}

TBitmap FilePicture() {
    const Bytes file = Bmp24(kPicture);
    TBitmap bitmap;
    bitmap.LoadFromMemory(file.data(), file.size());
    return bitmap;
}

struct CopyCase {
    std::string name;
    TRect destination, source;
};

class CanvasCopyOntoBits : public testing::TestWithParam<CopyCase> {};

TEST_P(CanvasCopyOntoBits, KeyPixelsBecomeOnesInsideBothImagesOnly) {
    const CopyCase& c = GetParam();
    for (TBitmap picture : {DisplayPicture(), FilePicture()}) {
        TBitmap mask = TBitmap::CreateMonochrome(9, 4);
        picture.Canvas().SetBackgroundColor(AsColor(kKey));
        mask.Canvas().CopyRect(c.destination, picture.Canvas(), c.source);

        for (int y = 0; y < mask.Height(); ++y) {
            for (int x = 0; x < mask.Width(); ++x) {
                // Maps a mask pixel back to its source pixel without scaling, as both rectangles
                // have the same size in each case. In StartsOutsideBoth, mask (0, 0) comes from
                // source (1, 1).
                const int sx = c.source.left + (x - c.destination.left), sy = c.source.top + (y - c.destination.top);
                const bool copied = x - c.destination.left < c.destination.Width() &&
                                    y - c.destination.top < c.destination.Height() && x >= c.destination.left &&
                                    y >= c.destination.top && sx >= 0 && sy >= 0 && sx < picture.Width() &&
                                    sy < picture.Height();
                // Testing copied first keeps sx and sy from indexing outside the grid; mask pixels
                // the copy misses must be black.
                const TColor expected =
                    copied && kPicture[std::size_t(sy)][std::size_t(sx)] == kKey ? clWhite : clBlack;
                EXPECT_EQ(mask.Pixel(x, y), expected) << picture.BitsPerPixel() << "-bit source, at " << x << ", " << y;
            }
        }
    }
}

// SourceOffset runs past the picture: mask column 8 would need source column 10, and rows 2 and 3
// would need rows 3 and 4.
INSTANTIATE_TEST_SUITE_P(Areas, CanvasCopyOntoBits,
                         testing::Values(CopyCase{"Whole", {0, 0, 9, 3}, {0, 0, 9, 3}},
                                         CopyCase{"ShiftedRight", {3, 1, 12, 4}, {0, 0, 9, 3}},
                                         CopyCase{"SourceOffset", {0, 0, 9, 4}, {2, 1, 11, 5}},
                                         CopyCase{"StartsOutsideBoth", {-2, -1, 7, 3}, {-1, 0, 8, 4}}),
                         [](const testing::TestParamInfo<CopyCase>& area) { return area.param.name; });

}  // namespace
}  // namespace korvanix::test
