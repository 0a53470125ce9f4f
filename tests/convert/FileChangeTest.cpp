// A bitmap that another program writes while it is read, and a file whose
// size reads as 0 although it holds bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Bitmap.h"
#include "convert/sampling/SampledPicture.h"
#include "failure/Failure.h"
#include "fileio/SteadyFile.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bytes;

const Bytes kPicture = test::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFF0000}});
const Bytes kOtherPicture = test::Bmp24({{0x00FF00, 0x00FF00}, {0x00FF00, 0x0000FF}});
// Other pixels in the same size, and a file header that reads otherwise (a
// reserved field), so that the rewrite also changes the first bytes read.
const Bytes kRewritten = [] {
    Bytes bytes = kOtherPicture;
    bytes[6] ^= 1;
    return bytes;
}();

// Modification times set by hand, so that a change shows whatever the
// clock's granularity.
void SetModified(const std::string& path, time_t seconds) {
    // The first entry is the access time, the second the modification time. A failed assertion
    // below leaves only this helper; the calling test goes on.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Another program rewrites the pixels in place, as an editor saving over the
// file does, without waiting on a lease; true when it could.
bool RewriteInPlaceNow(const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = ::pwrite(file, kRewritten.data(), kRewritten.size(), 0) == ssize_t(kRewritten.size());
    ::close(file);
    return written;
}

void RewriteInPlace(const std::string& path) {
    EXPECT_TRUE(RewriteInPlaceNow(path));
}

// How the other program changes the file between the open and the end of
// the read. It can only where the reader holds no read lease: the fixture
// asks for none, standing for a file system without leases.
struct ChangeCase {
    const char* name;
    void (*change)(const std::string& path);
};

// The hook is a plain function: the case in force is kept here.
const ChangeCase* currentChange = nullptr;

void ChangeDuringRead(const std::string& path) {
    if (currentChange)
        currentChange->change(path);
}

class FileChangeTest : public testing::TestWithParam<ChangeCase> {
protected:
    void SetUp() override {
        currentChange = &GetParam();
        SetAfterOpenHookForTests(ChangeDuringRead);
        SetReadLeasesForTests(false);
    }
    void TearDown() override {
        SetAfterOpenHookForTests(nullptr);
        SetReadLeasesForTests(true);
        currentChange = nullptr;
    }
};

TEST_P(FileChangeTest, FailsTheLoadWithStreamReadError) {
    test::TempDir dir;
    const std::string path = dir / "picture.bmp";
    test::WriteFile(path, kPicture);
    SetModified(path, 1000000000);
    try {
        TBitmap bitmap;
        bitmap.LoadFromFile(path);
        // Records a failure without leaving the test, so the other two readings are still checked.
        ADD_FAILURE() << "the whole-picture load did not fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    // The hook has already altered the file, so each reading needs it restored, time included.
    // Otherwise OnlyModificationTime would set 1000000001 on a file that already has it, and there
    // would be no change to notice.
    test::WriteFile(path, kPicture);
    SetModified(path, 1000000000);
    try {
        CreateIconFromBitmapFile(path, 32, 32);
        ADD_FAILURE() << "the sampled conversion did not fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
    test::WriteFile(path, kPicture);
    SetModified(path, 1000000000);
    try {
        ReadSampledPictureFile(path, WindowIconSizes());
        ADD_FAILURE() << "the window's sampled reading did not fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, FileChangeTest,
                         testing::Values(ChangeCase{"SameSizeOtherBytes",
                                                    [](const std::string& path) {
                                                        test::WriteFile(path, kOtherPicture);
                                                        // The length stays at 70 bytes, so the size cannot
                                                        // give this change away; the time moves on by one
                                                        // second.
                                                        SetModified(path, 1000000001);
                                                    }},
                                         ChangeCase{"Grown",
                                                    [](const std::string& path) {
                                                        // Grows the file from 70 to 170 bytes. The time is
                                                        // not set by hand here, so the write itself also
                                                        // moves it away from 1000000000.
                                                        Bytes longer = kOtherPicture;
                                                        longer.resize(longer.size() + 100, 0);
                                                        test::WriteFile(path, longer);
                                                    }},
                                         ChangeCase{"Shortened",
                                                    [](const std::string& path) {
                                                        // Keeps 20 of the 70 bytes, which ends the file
                                                        // inside its 54 bytes of headers.
                                                        test::WriteFile(path,
                                                                        Bytes(kPicture.begin(), kPicture.begin() + 20));
                                                    }},
                                         ChangeCase{"OnlyModificationTime",
                                                    [](const std::string& path) { SetModified(path, 1000000001); }}),
                         [](const auto& row) { return std::string(row.param.name); });

// A file left alone loads as before, with the hook in place.
TEST(FileChange, UnchangedFileLoads) {
    test::TempDir dir;
    test::WriteFile(dir / "picture.bmp", kPicture);
    TBitmap bitmap;
    bitmap.LoadFromFile(dir / "picture.bmp");
    EXPECT_EQ(bitmap.Width(), 2);
    EXPECT_NO_THROW(CreateIconFromBitmapFile(dir / "picture.bmp", 32, 32));
    EXPECT_NO_THROW(ReadSampledPictureFile(dir / "picture.bmp", WindowIconSizes()));
}

// Where the reader holds a read lease, a writer that comes while the file is
// read is kept out until the reading ends, and the icon is the one of the
// bytes before it: never torn, and no refusal for a change that did not
// happen. On a file system whose times are coarse (ext2, loop-mounted when
// the tests run as root) as on any other.
bool writerKeptOut = false;

void TryToRewrite(const std::string& path) {
    writerKeptOut = !RewriteInPlaceNow(path) && errno == EWOULDBLOCK;
}

void ExpectWriterKeptOut(const std::string& folder) {
    const std::string path = folder + "/picture.bmp";
    test::WriteFile(path, kPicture);
    const Bytes icon = EncodeIconFile(CreateIconFromBitmapFile(path, 32, 32));
    SetAfterOpenHookForTests(TryToRewrite);
    writerKeptOut = false;
    const Bytes leased = EncodeIconFile(CreateIconFromBitmapFile(path, 32, 32));
    SetAfterOpenHookForTests(nullptr);
    EXPECT_TRUE(writerKeptOut) << folder;
    EXPECT_EQ(leased, icon) << folder;
    EXPECT_EQ(test::ReadFile(path), kPicture) << folder;
}

// Without a lease, a rewrite in place between two reads that moves neither
// the size nor the times shows in the bytes read again: each reading fails.
void ExpectRewriteBetweenReadsRefused(const std::string& path) {
    SetReadLeasesForTests(false);
    SetDuringReadHookForTests(RewriteInPlace);
    for (int reading = 0; reading < 3; ++reading) {
        test::WriteFile(path, kPicture);
        try {
            if (reading == 0)
                TBitmap().LoadFromFile(path);
            else if (reading == 1)
                CreateIconFromBitmapFile(path, 32, 32);
            else
                ReadSampledPictureFile(path, WindowIconSizes());
            ADD_FAILURE() << "reading " << reading << " of " << path << " did not fail";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
    }
    SetDuringReadHookForTests(nullptr);
    SetReadLeasesForTests(true);
}

TEST(FileChange, WithoutALeaseARewriteShowsWhateverTheTimes) {
    test::TempDir dir;
    SetTimesHeldStillForTests(true);
    ExpectRewriteBetweenReadsRefused(dir / "picture.bmp");
    SetTimesHeldStillForTests(false);
}

TEST(FileChange, AReadLeaseKeepsAWriterOutUntilTheReadingEnds) {
    test::TempDir dir;
    ExpectWriterKeptOut(dir.Path());
}

// An ext2 file system keeps whole seconds: a rewrite in place within the
// second moves neither size nor times. With a lease the writer is kept out;
// without one the bytes read again show the change.
TEST(FileChange, CoarseTimesOnAnExt2FileSystem) {
    test::TempDir dir;
    const std::string image = dir / "ext2.img", mountPoint = dir / "mount";
    ::mkdir(mountPoint.c_str(), 0755);
    const std::string make = "truncate -s 4M '" + image + "' && mkfs.ext2 -q -I 128 -F '" + image + "' 2>/dev/null";
    if (::geteuid() != 0 || std::system(make.c_str()) != 0 ||
        std::system(("mount -o loop '" + image + "' '" + mountPoint + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "needs root and a loop-mounted ext2 file system";
    ExpectWriterKeptOut(mountPoint);
    const std::string path = mountPoint + "/picture.bmp";
    test::WriteFile(path, kPicture);
    ExpectRewriteBetweenReadsRefused(path);
    ::umount2(mountPoint.c_str(), MNT_DETACH);
}

// Read through a FUSE view of its folder (bindfs, where the tests may mount
// one) while a writer rewrites it where it lies, past the view: a lease on
// the view would never see that writer, so the bytes are read again.
std::string realPath;

void RewriteWhereItLies(const std::string&) {
    RewriteInPlace(realPath);
}

TEST(FileChange, AWriterPastAFuseViewShows) {
    test::TempDir dir;
    ::mkdir((dir / "real").c_str(), 0755);
    ::mkdir((dir / "view").c_str(), 0755);
    if (std::system(("bindfs '" + (dir / "real") + "' '" + (dir / "view") + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "needs bindfs and a FUSE device";
    realPath = dir / "real/picture.bmp";
    SetDuringReadHookForTests(RewriteWhereItLies);
    for (int reading = 0; reading < 2; ++reading) {
        test::WriteFile(realPath, kPicture);
        try {
            if (reading == 0)
                CreateIconFromBitmapFile(dir / "view/picture.bmp", 32, 32);
            else
                ReadSampledPictureFile(dir / "view/picture.bmp", WindowIconSizes());
            ADD_FAILURE() << "reading " << reading << " did not fail";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), "Stream read error");
        }
    }
    SetDuringReadHookForTests(nullptr);
    EXPECT_EQ(std::system(("fusermount -u '" + (dir / "view") + "'").c_str()), 0);
}

// /proc/self/status reads as size 0 but holds text: it is no bitmap.
TEST(FileWithoutSize, IsReadToLearnWhatItHolds) {
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/status", &status), 0);
    // Guards the premise: with a non-zero size the checks below would pass without testing
    // anything special.
    ASSERT_EQ(status.st_size, 0) << "the test needs a file whose size reads as 0";
    FileSource source("/proc/self/status");
    // A size above 0 cannot come from stat, which has just reported 0, so it has to come from the
    // content.
    EXPECT_GT(source.Size(), 0u);
    char start[5] = {};
    EXPECT_EQ(source.Read(start, 5), 5u);
    // The buffer has no terminating zero, hence the explicit length.
    EXPECT_EQ(std::string(start, 5), "Name:");
    TBitmap bitmap;
    // The error must be about the format, not a read error: finding more bytes than the reported 0
    // must not count as a change during the read.
    EXPECT_THROW(bitmap.LoadFromFile("/proc/self/status"), EInvalidGraphic);
    EXPECT_THROW(CreateIconFromBitmapFile("/proc/self/status", 32, 32), EInvalidGraphic);
}

}  // namespace
}  // namespace korvanix::test
