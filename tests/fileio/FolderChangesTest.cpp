// Reports of a folder's entries by their bytes, and a stop that ends a wait
// from another thread.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "failure/Failure.h"
#include "fileio/FolderChanges.h"
#include "tests/fileio/TemporaryFolder.h"

namespace korvanix::test {
namespace {

// Watches a real temporary folder and checks what is reported, how a stop from another thread ends
// a wait, and how an unwatchable path fails. Each test makes its own folder. Files written before
// the watch is constructed must stay out of its report.
TEST(FolderChanges, ReportsANewEntryByItsBytesButNotAWrite) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteFile(folder / "old.bmp", "");
    FolderChanges changes(folder.Path());
    WriteFile(folder / "old.bmp", "written");  // a write is no change of the folder's entries
    // Byte E9 followed by t is not valid UTF-8, so only a name passed on byte for byte can match.
    // This new entry is also what lets the wait return.
    WriteFile(folder / "\xE9t\xE9.bmp", "");
    std::vector<std::string> names;
    ASSERT_TRUE(changes.WaitForChanges(names));
    EXPECT_EQ(names, std::vector<std::string>{"\xE9t\xE9.bmp"});
}

TEST(FolderChanges, AStopEndsAWaitUnderWayAndEveryLaterOne) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    FolderChanges changes(folder.Path());
    // Starts as true, so the check passes only if the wait itself returned false.
    bool reported = true;
    std::thread waiting([&] {
        std::vector<std::string> names;
        reported = changes.WaitForChanges(names);
    });
    // The thread may not have reached its wait yet; the stop must count in either order.
    changes.Stop();
    // Joining first makes the thread's write to reported visible to the check.
    waiting.join();
    EXPECT_FALSE(reported);
    std::vector<std::string> names;
    EXPECT_FALSE(changes.WaitForChanges(names));
}

TEST(FolderChanges, APathThatIsNoFolderCannotBeWatched) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    WriteFile(folder / "file.bmp", "");
    for (const std::string& path : {folder / "file.bmp", folder / "missing"}) {
        try {
            FolderChanges changes(path);
            ADD_FAILURE() << "watched " << path;
        } catch (const EOSError& failure) {
            EXPECT_NE(failure.Error(), 0) << path;
        }
    }
}

}  // namespace
}  // namespace korvanix::test
