// A folder's entries by their bytes, hidden ones left out, and the probe of
// one entry.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "fileio/FolderEntries.h"
#include "tests/fileio/TemporaryFolder.h"

namespace korvanix::test {
namespace {

// Fills a fresh folder with files, subfolders and symbolic links, then compares what listing and
// probing say about it. Entries count as hidden when their name starts with a dot or stands in the
// folder's .hidden file, and both functions must leave them out. A link is judged by what it leads
// to, except when the question is whether the entry itself exists.
const std::string kLatin1Name = "\xE9t\xE9.bmp";  // "été.bmp" in Latin-1: no UTF-8

class FolderEntries : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no path is built from an empty
    // folder path.
    void SetUp() override { ASSERT_TRUE(folder.IsValid()); }
    TemporaryFolder folder;
};

TEST_F(FolderEntries, ListsEachVisibleEntryByItsBytesWithLinksToFoldersAsFolders) {
    WriteFile(folder / "a.bmp", "");
    WriteFile(folder / kLatin1Name, "");
    WriteFile(folder / ".dot.bmp", "");
    WriteFile(folder / "listed.bmp", "");
    // One line ends in CR LF and the other names no entry: listed.bmp must be hidden despite the
    // CR, and the unknown name must do no harm.
    WriteFile(folder / ".hidden", "listed.bmp\r\nnot-there\n");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);
    // A relative target is resolved from the link's own folder, so to-sub leads to sub whatever
    // the working directory is.
    ASSERT_EQ(::symlink("sub", (folder / "to-sub").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);

    std::vector<std::pair<std::string, bool>> listed;
    for (const FolderEntry& entry : ListVisibleEntries(folder.Path()))
        listed.emplace_back(entry.name, entry.isFolder);
    // The system returns entries in no fixed order. Strings compare as unsigned bytes, so the name
    // starting with E9 sorts after the ASCII ones.
    std::sort(listed.begin(), listed.end());
    const std::vector<std::pair<std::string, bool>> expected = {
        {"a.bmp", false}, {"dangling", false}, {"sub", true}, {"to-sub", true}, {kLatin1Name, false}};
    EXPECT_EQ(listed, expected);
}

TEST_F(FolderEntries, AFolderThatCannotBeOpenedRaisesTheSystemsError) {
    try {
        ListVisibleEntries(folder / "missing");
        FAIL() << "listed a missing folder";
    } catch (const EOSError& failure) {
        EXPECT_EQ(failure.Error(), ENOENT);
        EXPECT_EQ(failure.Message(), "No such file or directory");
        // The reason has to name the failed call, which the message alone does not.
        EXPECT_NE(failure.Reason().find("opendir"), std::string::npos) << failure.Reason();
    }
}

TEST_F(FolderEntries, AProbeSaysWhatTheEntryIsAndWhetherItHoldsAVisibleEntry) {
    ASSERT_EQ(::mkdir((folder / "empty").c_str(), 0700), 0);
    // All three entries in this folder are hidden, two by their dot and secret.bmp by the list, so
    // the probe must report no entries.
    ASSERT_EQ(::mkdir((folder / "only-hidden").c_str(), 0700), 0);
    WriteFile(folder / "only-hidden/.dot", "");
    WriteFile(folder / "only-hidden/secret.bmp", "");
    WriteFile(folder / "only-hidden/.hidden", "secret.bmp\n");
    ASSERT_EQ(::mkdir((folder / "full").c_str(), 0700), 0);
    // The / is applied before the +, so this is the path of full/ with the name's bytes appended.
    WriteFile(folder / "full/" + kLatin1Name, "");
    ASSERT_EQ(::symlink("full", (folder / "to-full").c_str()), 0);
    WriteFile(folder / "file.bmp", "");

    const struct {
        const char* name;
        bool isFolder;
        bool hasEntries;
        bool known;
    } cases[] = {
        {"empty", true, false, true},  {"only-hidden", true, false, true}, {"full", true, true, true},
        {"to-full", true, true, true}, {"file.bmp", false, false, true},   {"missing", false, false, false},
    };
    for (const auto& row : cases) {
        // A missing entry raises nothing here: it gives a probe with every flag false and an
        // unknown id.
        const EntryProbe probe = ProbeEntry(folder / row.name);
        EXPECT_EQ(probe.isFolder, row.isFolder) << row.name;
        EXPECT_EQ(probe.hasEntries, row.hasEntries) << row.name;
        EXPECT_EQ(probe.id.known, row.known) << row.name;
    }
    // Whatever path leads to a folder, it is the same folder.
    EXPECT_EQ(ProbeEntry(folder / "to-full").id, ProbeEntry(folder / "full").id);
    // The identity taken through the link must equal the one the probe gives for the folder
    // itself.
    EXPECT_EQ(FolderIdentity(folder / "to-full"), ProbeEntry(folder / "full").id);
    EXPECT_NE(ProbeEntry(folder / "empty").id, ProbeEntry(folder / "full").id);
    // A plain file has no folder identity, although the probe above does give it a known id.
    EXPECT_FALSE(FolderIdentity(folder / "file.bmp").known);
}

TEST_F(FolderEntries, ALinkExistsEvenWhenItLeadsNowhere) {
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);
    EXPECT_TRUE(EntryExists(folder / "dangling"));
    EXPECT_FALSE(EntryExists(folder / "nowhere"));
}

}  // namespace
}  // namespace korvanix::test
