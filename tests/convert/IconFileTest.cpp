// The icon file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/image/Bitmap.h"
#include "failure/Failure.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bytes;

// Makes icons from a four-pixel bitmap, encodes them and checks the result at fixed byte offsets:
// a 22-byte file header and directory entry, a 40-byte image header, the colour rows, then the
// mask rows. The size table covers the header fields, and later tests look at single pixels, mask
// padding and repeated encoding. The last tests go through the file system and compare both the
// saved bytes and the folder's entries.
const std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;

// Low byte first: 0xA8, 0x10 reads as 0x10A8, or 4264. The index is not checked, so the caller
// must know that at + 1 lies inside the data.
std::uint32_t Get16(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return Get16(b, at) | (Get16(b, at + 2) << 16);
}

// 2 x 2 source: red, green over blue, red. Blue (bottom left) is the key.
TIcon MakeIcon(int size) {
    const Bytes file = test::Bmp24({{R, G}, {B, R}});
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    return CreateIconFromBitmap(source, size, size);
}

// The mask stride is one bit per pixel rounded up to 4 bytes: 48 pixels need 6 bytes and take 8.
struct SizeCase {
    int size;
    std::uint32_t fileSize;
    std::uint32_t maskStride;
};

class IconFileSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(IconFileSizeTest, HeaderFieldsAndSizes) {
    const auto [size, fileSize, maskStride] = GetParam();
    const TIcon icon = MakeIcon(size);
    const Bytes bytes = EncodeIconFile(icon);
    const std::uint32_t colorBits = std::uint32_t(size * size * 4);
    // For size 48 this is 40 + 9216 + 8 * 48 = 9640, and the 22 bytes before it give the table's
    // 9662.
    const std::uint32_t resource = 40 + colorBits + maskStride * std::uint32_t(size);
    // Stops the test on a wrong length, before the fixed offsets below are read.
    ASSERT_EQ(bytes.size(), fileSize);
    EXPECT_EQ(resource + 22, fileSize);
    // File header and directory entry.
    EXPECT_EQ(Get16(bytes, 0), 0u);
    EXPECT_EQ(Get16(bytes, 2), 1u);
    EXPECT_EQ(Get16(bytes, 4), 1u);
    EXPECT_EQ(bytes[6], size);
    EXPECT_EQ(bytes[7], size);
    // Stays 0x20 at every size, unlike the two bytes before it, which follow the icon's width and
    // height.
    EXPECT_EQ(bytes[8], 0x20);
    EXPECT_EQ(bytes[9], 0x00);
    EXPECT_EQ(Get16(bytes, 10), 0u);  // planes
    EXPECT_EQ(Get16(bytes, 12), 0u);  // bit count
    EXPECT_EQ(Get32(bytes, 14), resource);
    EXPECT_EQ(Get32(bytes, 18), 22u);
    // Colour image header.
    EXPECT_EQ(Get32(bytes, 22), 40u);
    EXPECT_EQ(Get32(bytes, 26), std::uint32_t(size));
    // The height counts the colour rows and the mask rows together, hence twice the icon's height.
    EXPECT_EQ(Get32(bytes, 30), std::uint32_t(2 * size));
    EXPECT_EQ(Get16(bytes, 34), 1u);
    EXPECT_EQ(Get16(bytes, 36), 32u);
    EXPECT_EQ(Get32(bytes, 38), 0u);
    // Counts the colour rows alone, without the mask.
    EXPECT_EQ(Get32(bytes, 42), colorBits);
    for (std::size_t at = 46; at < 62; at += 4)
        EXPECT_EQ(Get32(bytes, at), 0u) << "at " << at;
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconFileSizeTest,
                         testing::Values(SizeCase{16, 1150, 4}, SizeCase{32, 4286, 4}, SizeCase{48, 9662, 8},
                                         SizeCase{64, 16958, 8}));

TEST(IconFile, First22BytesOf32x32) {
    const TIcon icon = MakeIcon(32);
    const Bytes bytes = EncodeIconFile(icon);
    // At 32 x 32 the resource takes 40 + 4096 + 128 = 4264 bytes, stored as A8 10 00 00, and it
    // starts at offset 22, stored as 16 00 00 00.
    const Bytes expected = {0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x20, 0x20, 0x20, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0xA8, 0x10, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 22), expected);
}

TEST(IconFile, PixelsAndMaskBottomRowFirst) {
    // 16 x 16: top half red | green, bottom half blue (transparent) | red.
    const TIcon icon = MakeIcon(16);
    const Bytes bytes = EncodeIconFile(icon);
    // The colour rows start after 22 + 40 header bytes, and the mask follows their 1024 bytes, at
    // 1086.
    const std::size_t pixels = 62, mask = 62 + 16 * 16 * 4;
    auto pixelAt = [&](int x, int fileRow) {
        // A row is 16 pixels of 4 bytes, so pixel (15, 15) lies at 62 + 960 + 60 = 1082, right
        // before the mask.
        const std::size_t at = pixels + std::size_t(fileRow) * 64 + std::size_t(x) * 4;
        return Bytes(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4));
    };
    // File row 0 is the picture's bottom row: blue is masked and black with
    // fourth byte 0; red is opaque with fourth byte 0xFF.
    EXPECT_EQ(pixelAt(0, 0), (Bytes{0, 0, 0, 0x00}));
    EXPECT_EQ(pixelAt(8, 0), (Bytes{0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(pixelAt(0, 15), (Bytes{0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(pixelAt(15, 15), (Bytes{0, 0xFF, 0, 0xFF}));
    for (int row = 0; row < 16; ++row) {
        // A set bit means transparent, and the first byte holds the left eight pixels. Only the
        // lower half has blue there, so file rows 0 to 7 start with 0xFF; the last two bytes are
        // padding.
        const Bytes expected = row < 8 ? Bytes{0xFF, 0x00, 0, 0} : Bytes{0x00, 0x00, 0, 0};
        const std::size_t at = mask + std::size_t(row) * 4;
        EXPECT_EQ(Bytes(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + 4)), expected)
            << "mask row " << row;
    }
}

TEST(IconFile, MaskRowsOf48ArePaddedTo8Bytes) {
    const TIcon icon = MakeIcon(48);
    const Bytes bytes = EncodeIconFile(icon);
    const std::size_t mask = 62 + 48 * 48 * 4;
    // Bottom row: 24 transparent pixels, then 24 opaque, then 2 padding bytes.
    EXPECT_EQ(Bytes(bytes.begin() + std::ptrdiff_t(mask), bytes.begin() + std::ptrdiff_t(mask + 8)),
              (Bytes{0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
}

TEST(IconFile, AnIconAndItsCopiesEncodeToTheSameBytes) {
    const TIcon icon = MakeIcon(32);
    const TIcon copy = icon;
    const Bytes first = EncodeIconFile(icon);
    // Encoding the same icon a second time shows that the first call left nothing behind that
    // alters the output.
    EXPECT_EQ(EncodeIconFile(icon), first);
    EXPECT_EQ(EncodeIconFile(copy), first);
}

TEST(IconFile, EmptyIconIsNotValidAndTouchesNoFile) {
    test::TempDir dir;
    test::WriteFile(dir / "old.ico", {1, 2, 3});
    const TIcon empty;
    // The inner catch checks the message and throws again, because EXPECT_THROW must still see the
    // exception to check its type.
    EXPECT_THROW(
        try { EncodeIconFile(empty); } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Icon image is not valid");
            throw;
        },
        EInvalidGraphic);
    EXPECT_THROW(SaveIconFile(empty, dir / "old.ico"), EInvalidGraphic);
    EXPECT_THROW(SaveIconFile(empty, dir / "new.ico"), EInvalidGraphic);
    EXPECT_EQ(test::ReadFile(dir / "old.ico"), (Bytes{1, 2, 3}));
    // The full list shows that new.ico was not created and that no other file was left behind.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.ico"});
}

TEST(SaveIconFile, WritesTheEncodedBytesAndLeavesNothingElse) {
    test::TempDir dir;
    const TIcon icon = MakeIcon(16);
    SaveIconFile(icon, dir / "a.ico");
    SaveIconFile(icon, dir / "b.ico");
    EXPECT_EQ(test::ReadFile(dir / "a.ico"), EncodeIconFile(icon));
    EXPECT_EQ(test::ReadFile(dir / "b.ico"), EncodeIconFile(icon));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.ico", "b.ico"}));
}

}  // namespace
}  // namespace korvanix::test
