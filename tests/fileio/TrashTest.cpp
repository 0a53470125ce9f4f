// The trash for every name: the home trash for what lies on its file system,
// a volume's own trash folder elsewhere, and the system's reason when
// neither will take the entry.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "fileio/Trash.h"
#include "tests/fileio/TemporaryFolder.h"
#include "tests/support/TemporaryMount.h"

namespace korvanix::test {
namespace {

// Moves files to the trash and checks where they land, what info is recorded and which error comes
// back on failure. Before each test the fixture points XDG_DATA_HOME into its own temporary
// folder, so the home trash is data/Trash in there and the user's real one is left alone;
// afterwards it restores the variable. Tests that need a second volume mount one inside that
// folder and are skipped where this is not possible.
class Trash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        // The value is copied into a string, because the setenv below may invalidate the pointer
        // from getenv.
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = previous;
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    }
    void TearDown() override {
        // A variable that was not set must be unset again, since an empty value is a different
        // state; the optional keeps the two apart.
        if (savedDataHome_)
            ::setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // The failure's error number, or 0 when the entry went to the trash.
    static int ErrorOfTrashing(const std::string& path) {
        // Only a system error becomes a number; another exception passes through and fails the
        // test.
        try {
            MoveToTrash(path);
            return 0;
        } catch (const EOSError& failure) {
            return failure.Error();
        }
    }
    TemporaryFolder folder;

private:
    std::optional<std::string> savedDataHome_;
};

TEST_F(Trash, AnyNameGoesToTheHomeTrashWithWhereItCameFrom) {
    const std::string name = "\xE9t\xE9 1.bmp";
    WriteFile(folder / name, "first");
    ASSERT_EQ(ErrorOfTrashing(folder / name), 0);
    // The same name is trashed twice to force a clash: the first file keeps its name and the
    // second gets .2 appended.
    WriteFile(folder / name, "second");
    ASSERT_EQ(ErrorOfTrashing(folder / name), 0);

    EXPECT_FALSE(Exists(folder / name));
    EXPECT_EQ(ReadFile(folder / "data/Trash/files/" + name), "first");
    EXPECT_EQ(ReadFile(folder / "data/Trash/files/" + name + ".2"), "second");
    const std::string info = ReadFile(folder / "data/Trash/info/" + name + ".trashinfo");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
    // Bytes outside ASCII and the space are percent-encoded, E9 as %E9 and the space as %20, while
    // slashes stay. The home trash records the full path.
    EXPECT_NE(info.find("Path=" + folder.Path() + "/%E9t%E9%201.bmp\n"), std::string::npos) << info;
    EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
}

TEST_F(Trash, AMissingEntryRaisesTheSystemsError) {
    EXPECT_EQ(ErrorOfTrashing(folder / "gone.bmp"), ENOENT);
}

TEST_F(Trash, AnEntryOnAnotherVolumeGoesToThatVolumesTrashOrSaysWhyNot) {
    ASSERT_EQ(::mkdir((folder / "volume").c_str(), 0755), 0);
    TemporaryMount volume(folder / "volume");
    if (!volume.IsMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    ::mkdir((folder / "volume/pictures").c_str(), 0755);
    WriteFile(folder / "volume/pictures/a.bmp", "a");
    // Written now, because the volume is read-only by the time this file is trashed.
    WriteFile(folder / "volume/pictures/b.bmp", "b");

    ASSERT_EQ(ErrorOfTrashing(folder / "volume/pictures/a.bmp"), 0);
    const std::string trash = folder / "volume/.Trash-" + std::to_string(::getuid());
    EXPECT_EQ(ReadFile(trash + "/files/a.bmp"), "a");
    // A volume's own trash records the path relative to the volume's top, not the full path.
    EXPECT_NE(ReadFile(trash + "/info/a.bmp.trashinfo").find("\nPath=pictures/a.bmp\n"), std::string::npos);
    EXPECT_FALSE(Exists(folder / "data/Trash/files/a.bmp"));

    ASSERT_TRUE(volume.MakeReadOnly());
    // With no writable trash on the volume, the system's error must come through and the file must
    // stay where it was.
    EXPECT_EQ(ErrorOfTrashing(folder / "volume/pictures/b.bmp"), EROFS);
    EXPECT_EQ(ReadFile(folder / "volume/pictures/b.bmp"), "b");
}

TEST_F(Trash, AVolumeWhoseTrashFolderIsTakenSaysThereIsNone) {
    ASSERT_EQ(::mkdir((folder / "volume").c_str(), 0755), 0);
    TemporaryMount volume(folder / "volume");
    if (!volume.IsMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    // A plain file takes the name the volume's trash folder would need, so that folder cannot be
    // created.
    WriteFile(folder / "volume/.Trash-" + std::to_string(::getuid()), "a file, not a folder");
    WriteFile(folder / "volume/a.bmp", "a");
    try {
        // Called directly because the expected exception is not an EOSError, the one type
        // ErrorOfTrashing catches.
        MoveToTrash(folder / "volume/a.bmp");
        FAIL() << "trashed without a trash folder";
    } catch (const EInvalidOperation& failure) {
        EXPECT_EQ(failure.Message(), messages::kNoTrashFolder);
    }
    EXPECT_EQ(ReadFile(folder / "volume/a.bmp"), "a");
}

}  // namespace
}  // namespace korvanix::test
