// A bitmap that another program writes while it is read, and a file whose
// size reads as 0 although it holds bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "BmpBuilder.h"
#include "TestFiles.h"
#include "failure/Failure.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconFile.h"
#include "convert/image/Bitmap.h"
#include "convert/icon/SampledConversion.h"
#include "convert/icon/IconSizes.h"
#include "convert/sampling/SampledPicture.h"

namespace korvanix::test {
namespace {

using test::Bytes;

const Bytes kPicture = test::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFF0000}});
const Bytes kOtherPicture = test::Bmp24({{0x00FF00, 0x00FF00}, {0x00FF00, 0x0000FF}});

// Modification times set by hand, so that a change shows whatever the
// clock's granularity.
void SetModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// How the other program changes the file between the open and the end of
// the read.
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
    }
    void TearDown() override {
        SetAfterOpenHookForTests(nullptr);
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
        ADD_FAILURE() << "the whole-picture load did not fail";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Stream read error");
    }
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
                                                        SetModified(path, 1000000001);
                                                    }},
                                         ChangeCase{"Grown",
                                                    [](const std::string& path) {
                                                        Bytes longer = kOtherPicture;
                                                        longer.resize(longer.size() + 100, 0);
                                                        test::WriteFile(path, longer);
                                                    }},
                                         ChangeCase{"Shortened",
                                                    [](const std::string& path) {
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

// /proc/self/status reads as size 0 but holds text: it is no bitmap.
TEST(FileWithoutSize, IsReadToLearnWhatItHolds) {
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/status", &status), 0);
    ASSERT_EQ(status.st_size, 0) << "the test needs a file whose size reads as 0";
    FileSource source("/proc/self/status");
    EXPECT_GT(source.Size(), 0u);
    char start[5] = {};
    EXPECT_EQ(source.Read(start, 5), 5u);
    EXPECT_EQ(std::string(start, 5), "Name:");
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromFile("/proc/self/status"), EInvalidGraphic);
    EXPECT_THROW(CreateIconFromBitmapFile("/proc/self/status", 32, 32), EInvalidGraphic);
}

}  // namespace
}  // namespace korvanix::test
