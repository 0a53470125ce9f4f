// A one-bit bitmap of several GB whose rows are nearly all holes: the
// converter and the window read the data there is, not the apparent size.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconSizes.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Stretch.h"
#include "convert/sampling/SampledPicture.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bmp;

// Bytes this process has read through read and pread so far, holes included;
// -1 where the system does not say.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

constexpr int kWidth = 4096;      // 512 bytes a row
constexpr int kHeight = 8 << 20;  // 4 GiB of rows
constexpr std::size_t kRowSize = kWidth / 8;

// Pixels set to 1 (black in the table below), as displayed: column, row
// from the top.
struct Mark {
    int x, y;
};
const std::vector<Mark> kMarks = {{0, kHeight - 1}, {2048, kHeight / 2}, {kWidth - 1, 0}};

// White for 0 and black for 1: the holes are white, and a block takes black
// exactly where a mark falls into it.
std::string WriteSparseBitmap(const test::TempDir& dir) {
    Bmp bmp;
    bmp.width = kWidth;
    bmp.height = kHeight;
    bmp.bitCount = 1;
    bmp.palette = {0xFFFFFF, 0x000000};
    const test::Bytes head = bmp.Build();
    const std::string path = dir / "sparse.bmp";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    EXPECT_EQ(::write(fd, head.data(), head.size()), ssize_t(head.size()));
    for (const Mark& mark : kMarks) {
        const std::uint8_t byte = std::uint8_t(0x80 >> (mark.x % 8));
        const off_t at = off_t(head.size() + std::size_t(kHeight - 1 - mark.y) * kRowSize + std::size_t(mark.x / 8));
        EXPECT_EQ(::pwrite(fd, &byte, 1, at), 1);
    }
    EXPECT_EQ(::ftruncate(fd, off_t(head.size() + kRowSize * std::size_t(kHeight))), 0);
    ::close(fd);
    return path;
}

// Opaque black where a mark falls into the block of the icon pixel,
// transparent elsewhere.
void ExpectMarkedBlocks(const TIcon& icon, int side) {
    const std::vector<Span> columns = BlackOnWhiteSpans(kWidth, side), rows = BlackOnWhiteSpans(kHeight, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool marked = false;
            for (const Mark& mark : kMarks)
                marked = marked || (mark.x >= columns[std::size_t(x)].first && mark.x < columns[std::size_t(x)].end &&
                                    mark.y >= rows[std::size_t(y)].first && mark.y < rows[std::size_t(y)].end);
            ASSERT_EQ(icon.IsTransparent(x, y), !marked) << side << ": " << x << ", " << y;
            ASSERT_EQ(icon.ColorPixel(x, y), clBlack) << side << ": " << x << ", " << y;
        }
}

TEST(SparseFile, AOneBitBitmapOfGigabytesOfHolesConvertsReadingItsData) {
    test::TempDir dir;
    const std::string path = WriteSparseBitmap(dir);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    if (std::uint64_t(status.st_blocks) * 512 > (64u << 20))
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";

    const long long before = BytesRead();
    for (const int side : kIconSides)
        ExpectMarkedBlocks(CreateIconFromBitmapFile(path, side, side), side);
    const SampledPicture picture = ReadSampledPictureFile(path, WindowIconSizes(), [](int, int) {
        return PixelSize{40, 40};
    });
    for (const int side : kIconSides) {
        TBitmap standIn = picture.StandIn(side, side);
        ExpectMarkedBlocks(CreateIconFromBitmap(standIn, side, side), side);
    }
    if (before >= 0) {
        EXPECT_LT(BytesRead() - before, 16 << 20) << "the holes were read";
    }
}

}  // namespace
}  // namespace korvanix::test
