// Renaming never replaces an entry, whatever the kinds of the two.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "fileio/EntryRename.h"
#include "tests/fileio/TemporaryFolder.h"

namespace korvanix::test {
namespace {

// Renames entries in a fresh temporary folder that holds two files with different bytes and two
// empty folders. ErrorOfRename gives the error number of an EOSError, or 0 when nothing was
// thrown. The tests then look at the folder again, to see that an entry has moved or that a
// refused rename left both sides as they were.
class EntryRename : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        WriteFile(folder / "a.bmp", "a");
        WriteFile(folder / "b.bmp", "b");
        ASSERT_EQ(::mkdir((folder / "dir").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((folder / "empty").c_str(), 0700), 0);
    }
    int ErrorOfRename(const std::string& from, const std::string& to) {
        try {
            RenameWithoutReplacing(folder / from, folder / to);
            return 0;
        } catch (const EOSError& failure) {
            return failure.Error();
        }
    }
    TemporaryFolder folder;
};

TEST_F(EntryRename, RenamesUnderAFreeNameAndKeepsTheBytes) {
    const std::string latin1 = "\xE9t\xE9.bmp";
    EXPECT_EQ(ErrorOfRename("a.bmp", latin1), 0);
    EXPECT_EQ(ReadFile(folder / latin1), "a");
    EXPECT_FALSE(Exists(folder / "a.bmp"));
    EXPECT_EQ(ErrorOfRename("dir", "folder"), 0);
    EXPECT_TRUE(Exists(folder / "folder"));
}

TEST_F(EntryRename, NeverReplacesAFileOrAnEmptyFolder) {
    // A plain rename would succeed for file onto file, folder onto empty folder and a file onto
    // itself, and give other errors for the mixed kinds; here each pair must give EEXIST.
    const struct {
        const char* from;
        const char* to;
    } cases[] = {{"a.bmp", "b.bmp"}, {"dir", "empty"}, {"a.bmp", "empty"}, {"dir", "b.bmp"}, {"a.bmp", "a.bmp"}};
    for (const auto& row : cases)
        EXPECT_EQ(ErrorOfRename(row.from, row.to), EEXIST) << row.from << " -> " << row.to;
    // The two files hold different bytes, so a replaced b.bmp would read as a.
    EXPECT_EQ(ReadFile(folder / "a.bmp"), "a");
    EXPECT_EQ(ReadFile(folder / "b.bmp"), "b");
    EXPECT_TRUE(Exists(folder / "dir"));
    EXPECT_TRUE(Exists(folder / "empty"));
}

TEST_F(EntryRename, AMissingEntryRaisesTheSystemsError) {
    try {
        RenameWithoutReplacing(folder / "gone.bmp", folder / "c.bmp");
        FAIL() << "renamed a missing entry";
    } catch (const EOSError& failure) {
        EXPECT_EQ(failure.Error(), ENOENT);
        // The message is the system's text alone, with no path added.
        EXPECT_EQ(failure.Message(), "No such file or directory");
    }
    EXPECT_FALSE(Exists(folder / "c.bmp"));
}

}  // namespace
}  // namespace korvanix::test
