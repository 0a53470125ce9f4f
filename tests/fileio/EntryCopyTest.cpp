// Copies go under a free name, whole folders and links included; what cannot
// be copied is said once the rest is copied.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "fileio/EntryCopy.h"
#include "tests/fileio/TemporaryFolder.h"

namespace korvanix::test {
namespace {

// Copies entries inside a fresh temporary folder and checks what then lies on disk. SetUp builds
// an empty target and a source tree with a nested file and a link, and the tests add the pipe,
// link or taken names their case needs. FailureOfCopy turns a thrown Exception into its message,
// so a test compares one string whether the copy worked or not.
class EntryCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.IsValid());
        ASSERT_EQ(::mkdir((folder / "target").c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((folder / "source").c_str(), 0750), 0);
        ASSERT_EQ(::mkdir((folder / "source/inner").c_str(), 0700), 0);
        // The byte E9 before a dot is not valid UTF-8, so the name survives only if it is passed
        // on as raw bytes.
        WriteFile(folder / "source/inner/\xE9.bmp", "inner");
        ASSERT_EQ(::symlink("inner/\xE9.bmp", (folder / "source/link").c_str()), 0);
    }
    // The failure's message, or empty when all was copied.
    std::string FailureOfCopy(const std::string& source, const std::string& into) {
        try {
            CopyInto(source, into);
            return {};
        } catch (const Exception& failure) {
            return failure.Message();
        }
    }
    TemporaryFolder folder;
};

TEST_F(EntryCopy, AFileKeepsItsBytesAndModeAndATakenNameGivesWay) {
    // The length is given because the literal alone would end at its zero byte and leave one
    // character.
    WriteFile(folder / "a.bmp", std::string("a\0b", 3));
    ASSERT_EQ(::chmod((folder / "a.bmp").c_str(), 0640), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(FailureOfCopy(folder / "a.bmp", folder / "target"), "");
    for (const char* name : {"a.bmp", "a (copy).bmp", "a (copy 2).bmp"}) {
        EXPECT_EQ(ReadFile(folder / "target/" + name), std::string("a\0b", 3)) << name;
        struct stat status {};
        ASSERT_EQ(::stat((folder / "target/" + name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 07777, 0640u) << name;
    }
}

TEST_F(EntryCopy, AFolderIsCopiedWholeWithItsLinksAsLinks) {
    EXPECT_EQ(FailureOfCopy(folder / "source", folder / "target"), "");
    EXPECT_EQ(ReadFile(folder / "target/source/inner/\xE9.bmp"), "inner");
    char destination[PATH_MAX] = {};
    // readlink adds no terminator, hence the zeroed array and the byte held back; on anything but
    // a link it returns -1, so a copied file in the link's place fails here.
    ASSERT_GT(::readlink((folder / "target/source/link").c_str(), destination, sizeof destination - 1), 0);
    EXPECT_STREQ(destination, "inner/\xE9.bmp");
}

TEST_F(EntryCopy, APipeIsRefusedWithoutWaitingAndTheRestIsStillCopied) {
    // Opening a pipe for reading normally blocks until a writer opens it, and this one has none.
    ASSERT_EQ(::mkfifo((folder / "source/pipe").c_str(), 0600), 0);
    EXPECT_EQ(FailureOfCopy(folder / "source", folder / "target"), messages::kNotCopiedKind);
    EXPECT_EQ(ReadFile(folder / "target/source/inner/\xE9.bmp"), "inner");
    EXPECT_FALSE(Exists(folder / "target/source/pipe"));
}

TEST_F(EntryCopy, AFolderIsNotCopiedIntoItselfWhateverPathLeadsThere) {
    // The text of this path does not begin with that of source, so comparing path strings alone
    // would miss that it leads inside.
    ASSERT_EQ(::symlink("source/inner", (folder / "way-in").c_str()), 0);
    for (const std::string& into : {folder / "source", folder / "source/inner", folder / "way-in"})
        EXPECT_EQ(FailureOfCopy(folder / "source", into), messages::kCopyIntoItself) << into;
    EXPECT_FALSE(Exists(folder / "source/inner/source"));
}

TEST_F(EntryCopy, AMissingSourceRaisesTheSystemsError) {
    try {
        CopyInto(folder / "gone.bmp", folder / "target");
        FAIL() << "copied a missing file";
    } catch (const EOSError& failure) {
        EXPECT_EQ(failure.Error(), ENOENT);
    }
}

TEST_F(EntryCopy, AFreeNameGoesBeforeTheExtension) {
    for (const char* taken : {"photo.bmp", "photo (copy).bmp", "README", "archive.tar.gz", ".profile"})
        WriteFile(folder / taken, "");
    // photo.bmp and its first copy are taken, so the number 2 comes next; only the last dot starts
    // an extension, and a leading dot does not.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"photo.bmp", "photo (copy 2).bmp"}, {"README", "README (copy)"}, {"archive.tar.gz", "archive.tar (copy).gz"},
        {".profile", ".profile (copy)"},     {"free.bmp", "free.bmp"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(FreeCopyName(folder.Path(), row.name), row.expected) << row.name;
}

}  // namespace
}  // namespace korvanix::test
