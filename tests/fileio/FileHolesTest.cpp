// Finding a file's data and holes, and reading a range with its holes as
// zeros that are never read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "fileio/FileHoles.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

// Builds a sparse file of two short stretches of data and checks the hole-aware reads and searches
// against it. Plain supplies the expected bytes through an ordinary pread, so the range test holds
// whether or not the file system keeps holes. SetUp records in holes_ whether it does, and the
// tests on extents skip or change their expectation by it.
constexpr std::uint64_t kMiB = 1 << 20;
constexpr std::uint64_t kSize = 3 * kMiB;

// 4 KiB of 'A' at the start, 10 bytes of 'B' at 1 MiB, holes elsewhere up to
// 3 MiB.
class FileHoles : public testing::Test {
protected:
    void SetUp() override {
        path_ = dir_ / "sparse";
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
        ASSERT_GE(fd_, 0);
        const std::string a(4096, 'A'), b(10, 'B');
        ASSERT_EQ(::pwrite(fd_, a.data(), a.size(), 0), ssize_t(a.size()));
        // Writing past the end leaves a gap from 4096 up to here, which reads as zeros.
        ASSERT_EQ(::pwrite(fd_, b.data(), b.size(), off_t(kMiB)), ssize_t(b.size()));
        ASSERT_EQ(::ftruncate(fd_, off_t(kSize)), 0);
        struct stat status {};
        ASSERT_EQ(::fstat(fd_, &status), 0);
        // st_blocks counts units of 512 bytes: fully stored, the file would take about 3 MiB,
        // while its data alone needs a few KiB.
        holes_ = status.st_blocks * 512 < off_t(kMiB);
    }
    void TearDown() override { ::close(fd_); }

    // What a plain read gives.
    std::vector<std::uint8_t> Plain(std::uint64_t offset, std::size_t count) const {
        std::vector<std::uint8_t> bytes(count);
        const ssize_t got = ::pread(fd_, bytes.data(), count, off_t(offset));
        // Cut to what was read, so a range over the end gives a shorter vector and one at the end
        // an empty one.
        bytes.resize(got > 0 ? std::size_t(got) : 0);
        return bytes;
    }

    test::TempDir dir_;
    std::string path_;
    int fd_ = -1;
    bool holes_ = false;
};

struct Range {
    const char* name;
    std::uint64_t offset;
    std::size_t count;
};

TEST_F(FileHoles, ARangeReadsAsAPlainReadInEitherDestination) {
    // The second range ends at 4000 + 1048576 = 1052576: 96 bytes of A, the hole, the 10 bytes of
    // B, then 3990 zeros.
    const Range ranges[] = {
        {"inside the first data", 100, 1000},
        {"from data over a hole into data", 4000, std::size_t(kMiB)},
        {"inside a hole", 8192, 65536},
        {"the last data and the hole after it to the end", kMiB, std::size_t(2 * kMiB)},
        {"past the end", kSize - 100, 4096},
        {"at the end", kSize, 10},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.name);
        const std::vector<std::uint8_t> expected = Plain(range.offset, range.count);
        for (const Destination destination : {Destination::AsItIs, Destination::Zeroed}) {
            // With 0xEE as filler, a hole that was skipped without being cleared shows up in the
            // comparison; Zeroed gets a buffer that already holds zeros.
            std::vector<std::uint8_t> bytes(range.count, destination == Destination::Zeroed ? 0 : 0xEE);
            const ssize_t got =
                ReadAllAtSkippingHoles(fd_, range.offset, bytes.data(), range.count, kSize, destination);
            // Checked before the resize, which a result of -1 would turn into a huge size.
            ASSERT_EQ(got, ssize_t(expected.size()));
            bytes.resize(std::size_t(got));
            EXPECT_EQ(bytes, expected);
        }
    }
}

TEST_F(FileHoles, TheDataAfterAHoleIsFound) {
    if (!holes_)
        GTEST_SKIP() << "the temporary folder's file system keeps no holes";
    const DataExtent first = DataExtentAt(fd_, 0, kSize);
    EXPECT_EQ(first.start, 0);
    // The extent may end later than the 4096 bytes written, since file systems store whole blocks.
    EXPECT_GE(first.end, 4096);
    EXPECT_LE(first.end, std::int64_t(kMiB));
    // 5000 lies in the hole, so the start is that of the next data, not the offset asked for.
    const DataExtent second = DataExtentAt(fd_, 5000, kSize);
    EXPECT_EQ(second.start, std::int64_t(kMiB));
    EXPECT_GE(second.end, std::int64_t(kMiB + 10));
    const DataExtent none = DataExtentAt(fd_, 2 * kMiB, kSize);
    EXPECT_EQ(none.start, std::int64_t(kSize));
    EXPECT_EQ(none.end, none.start);
}

TEST_F(FileHoles, AFileCutShortSinceItsSizeWasTakenReadsToItsNewEnd) {
    // kSize is still passed as the size below, now 1 MiB too large; the read from 1.5 MiB must
    // stop at 2 MiB, after 512 KiB.
    ASSERT_EQ(::ftruncate(fd_, off_t(2 * kMiB)), 0);
    std::vector<std::uint8_t> bytes(kMiB, 0xEE);
    EXPECT_EQ(ReadAllAtSkippingHoles(fd_, kMiB + 512 * 1024, bytes.data(), bytes.size(), kSize, Destination::AsItIs),
              ssize_t(512 * 1024));
    // No data follows this offset, so the search ends at the real end; without holes the offset
    // itself counts as data.
    const DataExtent none = DataExtentAt(fd_, kMiB + 4096 * 4, kSize);
    EXPECT_EQ(none.start, holes_ ? std::int64_t(2 * kMiB) : std::int64_t(kMiB + 4096 * 4));
}

}  // namespace
}  // namespace korvanix::test
