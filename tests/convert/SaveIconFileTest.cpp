// Saving an icon file: where the file can go, what a replaced file keeps,
// and that a failed save never touches the existing bytes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/image/Bitmap.h"
#include "failure/Failure.h"
#include "fileio/FileReplace.h"
#include "fileio/TemporaryFiles.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bytes;

// Runs saves under varied conditions and compares what they report and leave behind. Most are rows
// of a table: RunSave prepares a folder, restricts the process if the row asks for it, saves, and
// returns the facts as lines of text, which the parameterised test takes apart and checks. Rows
// that drop rights, limit file sizes or mount a disk run in a forked child, since those changes
// would otherwise stay with the test process, and their text comes back through a pipe. The single
// tests at the end cover links, relative paths, staged groups, the lock held during writing in
// place, and temporaries.
constexpr uid_t kNobody = 65534;
// What WriteOld puts into a target. RunSave recognises an untouched file by these three bytes,
// which no encoded icon can equal, being far longer.
const Bytes kOld = {'o', 'l', 'd'};

TIcon MakeIcon(int size) {
    const Bytes file = test::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFF0000}});
    TBitmap source;
    source.LoadFromMemory(file.data(), file.size());
    return CreateIconFromBitmap(source, size, size);
}

// What saving did, as text: "saved" or the failure's kind and message.
std::string SaveOutcome(const TIcon& icon, const std::string& path) {
    // Handlers are tried in order, so the two specific kinds stand before the general Exception
    // and keep their own prefix.
    try {
        SaveIconFile(icon, path);
        return "saved";
    } catch (const EFCreateError& e) {
        return "EFCreateError: " + e.Message();
    } catch (const EWriteError& e) {
        return "EWriteError: " + e.Message();
    } catch (const Exception& e) {
        return "Exception: " + e.Message();
    }
}

// Runs body in a child process and returns the text it produced.
std::string InChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    // The text returned here matches no row's outcome, so a missing pipe shows up as a failed
    // test.
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    // The child has to leave through _exit: returning would run the remaining tests a second time,
    // and a normal exit would flush output buffers copied from the parent.
    if (child == 0) {
        ::close(pipeEnds[0]);
        const std::string text = body();
        const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
        ::_exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string text;
    char buffer[512];
    // Reads until end of file, which comes only once no write end is open. That is why the parent
    // closes its own copy first; with it open, this loop would never finish.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    ::close(pipeEnds[0]);
    // The child is waited for after its text has been drained. Waiting first could hang both
    // processes if the text filled the pipe.
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

// Puts one space between names and none at the ends: {"a.ico", "b.ico"} gives "a.ico b.ico", and
// no names give an empty text.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// The names in folder, sorted and joined by spaces; empty for no folder.
std::string EntriesText(const std::string& folder) {
    // A missing folder gives the same empty text that RunSave expects for it, so rows without a
    // folder need no special case.
    return std::filesystem::is_directory(folder) ? Joined(test::TempDir::EntriesOf(folder)) : std::string();
}

// The place a save runs in.
enum class Place {
    Here,           // this process, as it is
    // Rights are dropped only if the process is root; otherwise the child saves as the user who
    // runs the tests.
    AsNobody,       // a child without root's rights
    // The 64-pixel icon takes 16958 bytes, so the limit is met in the middle of the data.
    FileSizeLimit,  // a child that may not write files beyond 4096 bytes
    // The mount is made in the child's own mount namespace and goes away with it, so nothing has
    // to be unmounted.
    SmallDisk,      // a child whose folder "disk" is a full 64 KiB file system
};

// A private, full file system of 64 KiB mounted on folder; false when the
// system does not let this process mount one.
bool MountFullDisk(const std::string& folder) {
    // The order matters: first a mount namespace of its own, then every mount in it made private
    // so that the new one does not spread to the rest of the system, and only then the small disk.
    // The first step that fails ends the chain.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return false;
    return true;
}

// Uses up the space in blocks of 4096 bytes until a write fails. The filler stays in the folder,
// so it has to exist before the expected entries are listed.
void FillDisk(const std::string& folder) {
    const int descriptor = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::vector<char> block(4096, 'f');
    while (::write(descriptor, block.data(), block.size()) > 0) {
    }
    ::close(descriptor);
}

struct SaveCase {
    std::string name;
    Place place;
    // Runs before rights are dropped and before the small disk is filled, so it can set owners and
    // still find room for the old file.
    std::function<void(const std::string& dir)> prepare;  // run with root's rights
    std::string target;                                   // inside the test's folder
    std::string outcome;                                  // "saved", or the failure with DIR for the folder
    std::string createdEntry;                             // a folder entry the save adds, if any
    // Further facts of a successful save: empty when they hold.
    std::function<std::string(const std::string& dir)> check = nullptr;
    // Set for rows whose preparation or check works only as root, such as giving a file to another
    // user or finding it still owned by user 0. Without root they are skipped.
    bool needsRoot = false;
};

// GoogleTest prints a parameter through this function; without it the output would show the
// struct's raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// The facts of one save, gathered where it ran, one per line: its outcome,
// what the target held before ("old bytes" or "no file") and after (the new
// bytes, the old ones, others or no file), the entries the target's folder
// should then hold and those it holds, and the row's own check.
std::string RunSave(const SaveCase& c, const std::string& dir) {
    std::string folderOfTarget = std::filesystem::path(dir + "/" + c.target).parent_path();
    // The disk is mounted before prepare runs, so that the old file lands on it and not in the
    // folder underneath.
    if (c.place == Place::SmallDisk) {
        std::filesystem::create_directory(dir + "/disk");
        if (!MountFullDisk(dir + "/disk"))
            return "skip";
    }
    c.prepare(dir);
    if (c.place == Place::SmallDisk)
        FillDisk(dir + "/disk");
    // Listed after all preparation and just before the save, so a temporary left behind shows up
    // as a difference from the later listing.
    std::vector<std::string> expectedEntries = std::filesystem::is_directory(folderOfTarget)
                                                   ? test::TempDir::EntriesOf(folderOfTarget)
                                                   : std::vector<std::string>{};
    if (!c.createdEntry.empty()) {
        // The lists are compared as joined text, so the new name has to be sorted into its place:
        // link.ico and made.ico, not the other way round.
        expectedEntries.push_back(c.createdEntry);
        std::sort(expectedEntries.begin(), expectedEntries.end());
    }
    const std::string path = dir + "/" + c.target;
    // Follows links, so a dangling link counts as no file, and so do a pipe or a folder of that
    // name.
    const bool hadFile = std::filesystem::is_regular_file(path);
    const TIcon icon = MakeIcon(64);
    const Bytes& bytes = EncodeIconFile(icon);
    // The group goes first, because once the user is no longer root the process may not change its
    // group.
    if (c.place == Place::AsNobody && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        return "cannot drop rights";
    if (c.place == Place::FileSizeLimit) {
        // Set last, so that the preparation is not limited. The system answers a write starting at
        // the limit with SIGXFSZ, which ends a process that neither ignores nor handles it; the
        // child can report EWriteError only if the save gets past that signal.
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "no limit";
    }
    std::string outcome = SaveOutcome(icon, path);
    // The temporary folder's name differs from run to run, so the table writes DIR for it. Only
    // the first occurrence is replaced.
    const std::size_t at = outcome.find(dir);
    if (at != std::string::npos)
        outcome.replace(at, dir.size(), "DIR");
    const Bytes now = std::filesystem::is_regular_file(path) ? test::ReadFile(path) : Bytes{};
    const std::string content = !std::filesystem::is_regular_file(path) ? "no file"
                                : now == bytes                          ? "new bytes"
                                : now == kOld                           ? "old bytes"
                                                                        : "other bytes";
    const std::string after = EntriesText(folderOfTarget);
    // The order must match the getline calls in SaveTest. The row's check comes last and runs
    // here, in the child where there is one, because only there is the small disk visible.
    return outcome + "\n" + (hadFile ? "old bytes" : "no file") + "\n" + content + "\n" + Joined(expectedEntries) +
           "\n" + after + "\n" + (c.check ? c.check(dir) : std::string());
}

class SaveTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveTest, ReplacesOrFailsKeepingTheOldBytes) {
    const SaveCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    test::TempDir dir;
    // Assertions that fail in a forked child would not reach this process, so RunSave makes none
    // and hands over text.
    const std::string facts =
        c.place == Place::Here ? RunSave(c, dir.Path()) : InChild([&] { return RunSave(c, dir.Path()); });
    if (facts == "skip")
        GTEST_SKIP() << "no private file system can be mounted here";
    std::istringstream lines(facts);
    std::string outcome, earlier, content, expectedEntries, entries, check;
    std::getline(lines, outcome);
    std::getline(lines, earlier);
    std::getline(lines, content);
    std::getline(lines, expectedEntries);
    std::getline(lines, entries);
    // The text holds no zero byte, so this takes all that remains, line breaks included.
    std::getline(lines, check, '\0');
    EXPECT_EQ(outcome, c.outcome);
    // A failed save has to leave what was there before: "old bytes" for FullDisk, "no file" for
    // MissingFolder.
    EXPECT_EQ(content, c.outcome == "saved" ? "new bytes" : earlier);
    EXPECT_EQ(entries, expectedEntries);
    EXPECT_EQ(check, "");
}

// The mode is set by chmod because the umask cuts down the mode given at creation: 0666 under a
// umask of 022 would end up as 0644.
void WriteOld(const std::string& path, mode_t mode = 0644) {
    test::WriteFile(path, kOld);
    ::chmod(path.c_str(), mode);
}

struct stat StatusOf(const std::string& path) {
    // Zeroed first, so a failed stat leaves mode 0 and link count 0 instead of leftover memory.
    // The word struct is needed because stat is also the function's name.
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

std::string Attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    // The length comes from the system, as values may contain zero bytes. An absent attribute
    // gives "none", and so does one longer than the 256-byte buffer.
    return size < 0 ? std::string("none") : std::string(value, std::size_t(size));
}

// An access control list granting nobody read and write, as the system
// stores it: version 2, then (tag, permissions, id) entries sorted by tag.
std::string AccessListForNobody() {
    // Builds 44 bytes: 4 for the version, then five entries of 8.
    std::string value;
    // Appends the lowest bytes of number, low byte first: put(2, 4) adds 02 00 00 00.
    auto put = [&](std::uint32_t number, int bytes) {
        for (int i = 0; i < bytes; ++i)
            value.push_back(char((number >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    // Only the 0x02 entry names a user; the others carry 0xFFFFFFFF as their id. The system shows
    // the 0x10 entry as the group's bits, so the file's mode reads 0664, although the 0x04 entry
    // grants only 4.
    const struct {
        std::uint16_t tag, permissions;
        std::uint32_t id;
    } entries[] = {
        {0x01, 6, 0xFFFFFFFF}, {0x02, 6, kNobody}, {0x04, 4, 0xFFFFFFFF}, {0x10, 6, 0xFFFFFFFF}, {0x20, 4, 0xFFFFFFFF}};
    for (const auto& entry : entries) {
        put(entry.tag, 2);
        put(entry.permissions, 2);
        put(entry.id, 4);
    }
    return value;
}

// Gives an empty text for a fact that holds, so results can be joined with +: two broken facts
// give "mode; owner; " and none give "".
std::string Expect(bool holds, const std::string& what) {
    return holds ? std::string() : what + "; ";
}

// Each row names its place, preparation, target, expected outcome and the entry it adds; the check
// and the need for root may follow. The row's name becomes part of the test's name, so it has to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Places, SaveTest,
    testing::Values(
        SaveCase{"NewFile", Place::Here, [](const std::string&) {}, "icon.ico", "saved", "icon.ico",
                 [](const std::string& d) {
                     // The umask can be read only by setting it, so it is set to 0 and put back at
                     // once.
                     const mode_t mask = ::umask(0);
                     ::umask(mask);
                     // With a umask of 022 this asks for 0644, the mode an ordinarily created file
                     // would get.
                     return Expect((StatusOf(d + "/icon.ico").st_mode & 0777) == (0666 & ~mask), "mode of a new file");
                 }},
        SaveCase{"KeepsModeAndOwner", Place::Here,
                 [](const std::string& d) {
                     WriteOld(d + "/icon.ico", 0640);
                     ::chown((d + "/icon.ico").c_str(), kNobody, kNobody);
                 },
                 "icon.ico", "saved", "",
                 [](const std::string& d) {
                     // The mask 07777 takes in the set-id and sticky bits as well, so none of them
                     // may have been added.
                     const struct stat status = StatusOf(d + "/icon.ico");
                     return Expect((status.st_mode & 07777) == 0640, "mode") +
                            Expect(status.st_uid == kNobody && status.st_gid == kNobody, "owner");
                 },
                 true},
        SaveCase{"KeepsExtendedAttributesAndAccessList", Place::Here,
                 [](const std::string& d) {
                     WriteOld(d + "/icon.ico", 0664);
                     ::setxattr((d + "/icon.ico").c_str(), "user.origin", "scanner", 7, 0);
                     // The list contains zero bytes, so it is passed with its size and not as a C
                     // string.
                     const std::string list = AccessListForNobody();
                     ::setxattr((d + "/icon.ico").c_str(), "system.posix_acl_access", list.data(), list.size(), 0);
                 },
                 "icon.ico", "saved", "",
                 [](const std::string& d) {
                     // The list is compared byte for byte, so entries that were reordered or
                     // dropped are noticed even where the mode still reads 0664.
                     return Expect(Attribute(d + "/icon.ico", "user.origin") == "scanner", "user attribute") +
                            Expect(Attribute(d + "/icon.ico", "system.posix_acl_access") == AccessListForNobody(),
                                   "access list") +
                            Expect((StatusOf(d + "/icon.ico").st_mode & 0777) == 0664, "mode");
                 }},
        SaveCase{"HardLinksStayOneFile", Place::Here,
                 [](const std::string& d) {
                     WriteOld(d + "/icon.ico");
                     ::link((d + "/icon.ico").c_str(), (d + "/other.ico").c_str());
                 },
                 "icon.ico", "saved", "",
                 [](const std::string& d) {
                     const struct stat one = StatusOf(d + "/icon.ico"), other = StatusOf(d + "/other.ico");
                     // A new file renamed over icon.ico would split the names into two files with
                     // one link each. One inode with two links shows that the bytes went into the
                     // existing file.
                     return Expect(one.st_ino == other.st_ino && one.st_nlink == 2, "one file under two names");
                 }},
        SaveCase{
            "DanglingLinkGetsItsFile", Place::Here,
            [](const std::string& d) { std::filesystem::create_symlink("made.ico", d + "/link.ico"); }, "link.ico",
            "saved", "made.ico",
            [](const std::string& d) { return Expect(std::filesystem::is_symlink(d + "/link.ico"), "link kept"); }},
        SaveCase{"WritableFileInReadOnlyFolder", Place::AsNobody,
                 [](const std::string& d) {
                     ::chmod(d.c_str(), 0755);
                     // The test folder is opened to 0755 so that the child can pass through it
                     // after dropping root. The inner folder, closed to 0555, takes no temporary,
                     // so the save can succeed only by writing into the old file, which 0666
                     // allows.
                     std::filesystem::create_directory(d + "/locked");
                     WriteOld(d + "/locked/icon.ico", 0666);
                     ::chmod((d + "/locked").c_str(), 0555);
                 },
                 "locked/icon.ico", "saved", "",
                 [](const std::string& d) { return Expect(StatusOf(d + "/locked/icon.ico").st_uid == 0, "owner"); },
                 true},
        SaveCase{"WritableFileOfAnotherUserInStickyFolder", Place::AsNobody,
                 [](const std::string& d) {
                     ::chmod(d.c_str(), 0755);
                     // In a sticky folder nobody may create files but not rename over or remove
                     // those of another user. Replacing root's file by renaming is therefore
                     // refused, and writing into it is the way left.
                     std::filesystem::create_directory(d + "/shared");
                     ::chmod((d + "/shared").c_str(), 01777);
                     WriteOld(d + "/shared/icon.ico", 0666);
                 },
                 "shared/icon.ico", "saved", "",
                 [](const std::string& d) { return Expect(StatusOf(d + "/shared/icon.ico").st_uid == 0, "owner"); },
                 true},
        SaveCase{"NewFileInReadOnlyFolder", Place::AsNobody,
                 [](const std::string& d) {
                     ::chmod(d.c_str(), 0755);
                     // The folder is closed to new entries and holds no file that could be written
                     // instead, so there is nowhere to put the bytes.
                     std::filesystem::create_directory(d + "/locked");
                     ::chmod((d + "/locked").c_str(), 0555);
                 },
                 "locked/icon.ico", "EFCreateError: Cannot create file \"DIR/locked/icon.ico\". Permission denied", ""},
        SaveCase{"ReadOnlyFileInReadOnlyFolder", Place::AsNobody,
                 [](const std::string& d) {
                     ::chmod(d.c_str(), 0755);
                     std::filesystem::create_directory(d + "/locked");
                     // Once root is dropped, neither way is open: 0644 lets only the owner write
                     // the file, and the folder takes no new one.
                     WriteOld(d + "/locked/icon.ico", 0644);
                     ::chmod((d + "/locked").c_str(), 0555);
                 },
                 "locked/icon.ico", "EFCreateError: Cannot create file \"DIR/locked/icon.ico\". Permission denied", ""},
        SaveCase{"ReadOnlyFile", Place::Here, [](const std::string& d) { WriteOld(d + "/icon.ico", 0444); }, "icon.ico",
                 "EFCreateError: Cannot create file \"DIR/icon.ico\". Permission denied", ""},
        SaveCase{"MissingFolder", Place::Here, [](const std::string&) {}, "missing/icon.ico",
                 "EFCreateError: Cannot create file \"DIR/missing/icon.ico\". No such file or directory", ""},
        SaveCase{"DanglingLinkIntoMissingFolder", Place::Here,
                 [](const std::string& d) { std::filesystem::create_symlink("missing/made.ico", d + "/link.ico"); },
                 "link.ico", "EFCreateError: Cannot create file \"DIR/link.ico\". No such file or directory", ""},
        SaveCase{"FileSizeLimit", Place::FileSizeLimit, [](const std::string& d) { WriteOld(d + "/icon.ico"); },
                 "icon.ico", "EWriteError: Stream write error", ""},
        SaveCase{"FileSizeLimitWithHardLinks", Place::FileSizeLimit,
                 [](const std::string& d) {
                     // Two names lead to writing in place, where no untouched old file stands by
                     // to fall back on. The save must still end with the three old bytes.
                     WriteOld(d + "/icon.ico");
                     ::link((d + "/icon.ico").c_str(), (d + "/other.ico").c_str());
                 },
                 "icon.ico", "EWriteError: Stream write error", ""},
        SaveCase{"FullDisk", Place::SmallDisk, [](const std::string& d) { WriteOld(d + "/disk/icon.ico"); },
                 "disk/icon.ico", "EWriteError: Stream write error", ""},
        SaveCase{"FullDiskWithHardLinks",
                 Place::SmallDisk,
                 [](const std::string& d) {
                     // The old file holds three bytes and the icon needs 16958, so writing in
                     // place has to find space that the filler has already taken. Both names must
                     // keep the old bytes.
                     WriteOld(d + "/disk/icon.ico");
                     ::link((d + "/disk/icon.ico").c_str(), (d + "/disk/other.ico").c_str());
                 },
                 "disk/icon.ico",
                 "EWriteError: Stream write error",
                 "",
                 {},
                 true},
        SaveCase{"FullDiskInReadOnlyFolder",
                 Place::SmallDisk,
                 [](const std::string& d) {
                     // FillDisk runs after this and still has to create its filler in the folder
                     // closed to 0555, which root may do.
                     WriteOld(d + "/disk/icon.ico", 0666);
                     ::chmod((d + "/disk").c_str(), 0555);
                     ::chmod(d.c_str(), 0755);
                 },
                 "disk/icon.ico",
                 "EWriteError: Stream write error",
                 "",
                 {},
                 true},
        SaveCase{"PipeOfThatName", Place::Here, [](const std::string& d) { ::mkfifo((d + "/icon.ico").c_str(), 0600); },
                 "icon.ico", "EFCreateError: Cannot create file \"DIR/icon.ico\". Not a regular file", ""},
        SaveCase{"FolderOfThatName", Place::Here,
                 [](const std::string& d) { std::filesystem::create_directory(d + "/icon.ico"); }, "icon.ico",
                 "EFCreateError: Cannot create file \"DIR/icon.ico\". Is a directory", ""}),
    [](const auto& row) { return row.param.name; });

TEST(SaveIconFile, ReplacesTheFileALinkPointsTo) {
    test::TempDir dir;
    test::WriteFile(dir / "real.ico", {1});
    // The link's target is relative, so it is resolved from the link's own folder and not from the
    // current one.
    std::filesystem::create_symlink("real.ico", dir / "link.ico");
    const TIcon icon = MakeIcon(16);
    SaveIconFile(icon, dir / "link.ico");
    // Renaming a new file over link.ico would have replaced the link and left real.ico with its
    // single byte.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ico"));
    EXPECT_EQ(test::ReadFile(dir / "real.ico"), EncodeIconFile(icon));
}

TEST(SaveIconFile, RelativePathIsMadeAbsoluteInTheMessage) {
    test::TempDir dir;
    // The current folder belongs to the whole process, so it is remembered here and restored
    // before the outcome is checked.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Read back from the system instead of taken from dir, because the system gives the path with
    // links resolved, and the message is built from that.
    const std::string here = std::filesystem::current_path();
    // The folder does not exist, so "missing/.." has to be dropped from the text of the path
    // alone.
    const std::string outcome = SaveOutcome(MakeIcon(16), "missing/../missing/icon.ico");
    std::filesystem::current_path(previous);
    EXPECT_EQ(outcome,
              "EFCreateError: Cannot create file \"" + here + "/missing/icon.ico\". No such file or directory");
}

// A group of files is put in place together; one that cannot be renamed in
// the end fails alone, keeps no temporary, and the others are in place.
TEST(StagedFiles, AGroupIsPutInPlaceTogether) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    WriteOld(dir / "a/one.ico");
    const Bytes data = {'n', 'e', 'w'};
    std::vector<StagedFile> files;
    for (const std::string name : {"a/one.ico", "a/two.ico", "b/three.ico", "b/four.ico"})
        files.push_back(StageFile(dir / name, data.data(), data.size()));
    EXPECT_EQ(test::ReadFile(dir / "a/one.ico"), kOld);
    // four.ico becomes a folder that is not empty before the group is put in place.
    std::filesystem::create_directories(dir / "b/four.ico/inside");
    SyncStagedFiles(files);
    std::vector<std::exception_ptr> failures;
    for (StagedFile& file : files) {
        try {
            file.PutInPlace();
            failures.push_back(nullptr);
        } catch (...) {
            failures.push_back(std::current_exception());
        }
    }
    SyncFoldersOf(files);
    ASSERT_EQ(failures.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(failures[std::size_t(i)]) << i;
    ASSERT_TRUE(failures[3]);
    EXPECT_THROW(std::rethrow_exception(failures[3]), EFCreateError);
    EXPECT_EQ(test::ReadFile(dir / "a/one.ico"), data);
    EXPECT_EQ(test::ReadFile(dir / "a/two.ico"), data);
    EXPECT_EQ(test::ReadFile(dir / "b/three.ico"), data);
    EXPECT_EQ(test::TempDir::EntriesOf(dir / "a"), (std::vector<std::string>{"one.ico", "two.ico"}));
    EXPECT_EQ(test::TempDir::EntriesOf(dir / "b"), (std::vector<std::string>{"four.ico", "three.ico"}));
}

// A save onto a file with several links writes it in place under an
// exclusive lock: in each round another writer, trying for the lock while
// the new bytes are half put (written, not yet cut to length), is kept out,
// and the file ends as the whole new icon. The rounds pass from a larger
// icon to a smaller, a smaller to a larger, and one size to the same.
struct InPlaceRound {
    // Both are icon sizes in pixels: 16, 32 and 64 encode to 1150, 4286 and 16958 bytes.
    int before;
    int after;
};

// Carries the hook's result back to the test. It is cleared before each round, so a hook that was
// not called counts as a failure.
bool otherWriterKeptOut = false;

void TryToWriteAlongside(const std::string& target) {
    // The lock belongs to an opened file, not to the process, so a second open competes for it
    // even from within the process that is saving.
    const int other = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    // LOCK_NB makes the attempt return at once; waiting here could hang, as the save cannot go on
    // until the hook returns. Only EWOULDBLOCK counts as being kept out, not a failed open or
    // another error.
    otherWriterKeptOut = other >= 0 && ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
}

TEST(InPlaceSave, AnotherWriterWaitsForTheWholeIcon) {
    // From 64 to 16 the old tail has to be cut off, from 16 to 64 the file has to grow, and from
    // 32 to 32 its length stays.
    for (const InPlaceRound round : {InPlaceRound{64, 16}, InPlaceRound{16, 64}, InPlaceRound{32, 32}}) {
        test::TempDir dir;
        const Bytes before = EncodeIconFile(MakeIcon(round.before));
        const Bytes after = EncodeIconFile(MakeIcon(round.after));
        test::WriteFile(dir / "icon.ico", before);
        // The second name is what makes ReplaceFile write in place; with one link the hook might
        // not be reached.
        ASSERT_EQ(::link((dir / "icon.ico").c_str(), (dir / "other.ico").c_str()), 0);
        otherWriterKeptOut = false;
        SetInPlaceWriteHookForTests(TryToWriteAlongside);
        ReplaceFile(dir / "icon.ico", after.data(), after.size());
        // Taken out again so that later saves in this process do not call it.
        SetInPlaceWriteHookForTests(nullptr);
        EXPECT_TRUE(otherWriterKeptOut) << round.before << " -> " << round.after;
        // Read through the other name, which would still show the earlier icon if only icon.ico
        // had been replaced.
        EXPECT_EQ(test::ReadFile(dir / "other.ico"), after) << round.before << " -> " << round.after;
    }
}

// A named temporary whose writer has ended (its lock is free) is removed by
// the next save into its folder, however young; one that a writer still
// holds under its lock stays.
TEST(StagedFiles, ASaveRemovesTheTemporariesNoWriterHolds) {
    test::TempDir dir;
    const std::string old = ".korvanix-00000000000000aa.tmp", young = ".korvanix-00000000000000bb.tmp",
                      held = ".korvanix-00000000000000cc.tmp";
    for (const std::string& name : {old, young, held})
        test::WriteFile(dir / name, kOld);
    const timespec dayAgo[2] = {{std::time(nullptr) - 86400, 0}, {std::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / old).c_str(), dayAgo, 0), 0);
    const int writer = ::open((dir / held).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    const Bytes data = {'n', 'e', 'w'};
    ReplaceFile(dir / "icon.ico", data.data(), data.size());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{held, "icon.ico"}));
    ::close(writer);
}

// A temporary with a name, as where no unnamed files are offered, is held
// under its writer's lock while it lives: another save into the folder
// leaves it alone.
TEST(StagedFiles, ANamedTemporaryIsHeldWhileItLives) {
    test::TempDir dir;
    SetNamedTemporariesForTests(true);
    const Bytes data = {'n', 'e', 'w'};
    StagedFile staged = StageFile(dir / "one.ico", data.data(), data.size());
    ReplaceFile(dir / "two.ico", data.data(), data.size());
    SetNamedTemporariesForTests(false);
    ASSERT_TRUE(staged.Pending());
    EXPECT_EQ(dir.Entries().size(), 2u);
    EXPECT_TRUE(IsTemporaryFileName(dir.Entries().front())) << dir.Entries().front();
    staged.PutInPlace();
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"one.ico", "two.ico"}));
    EXPECT_EQ(test::ReadFile(dir / "one.ico"), data);
}

// A temporary that takes a name only for its rename over an existing icon
// holds the process's ending signals back meanwhile: a signal that comes
// then (sent by the process itself, once the name is given) ends the process
// only once the name is gone, by the rename or, when that fails, by the
// temporary's removal.
struct SignalWhileNamedCase {
    const char* name;
    bool renameFails;  // the icon's name is taken by a folder that is not empty
};

std::string signalTestFolder;
bool signalTestRenameFails = false;

void SignalWhileNamed(const std::string&) {
    if (signalTestRenameFails) {
        std::filesystem::remove(signalTestFolder + "/icon.ico");
        std::filesystem::create_directories(signalTestFolder + "/icon.ico/inside");
    }
    ::kill(::getpid(), SIGTERM);
}

TEST(StagedFiles, ASignalWhileATemporaryIsNamedForItsRenameEndsTheProcessOnceTheNameIsGone) {
    for (const SignalWhileNamedCase row :
         {SignalWhileNamedCase{"renamed", false}, SignalWhileNamedCase{"rename fails", true}}) {
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        WriteOld(dir / "icon.ico");
        const Bytes data = {'n', 'e', 'w'};
        signalTestFolder = dir.Path();
        signalTestRenameFails = row.renameFails;
        const pid_t child = ::fork();
        if (child == 0) {
            sigset_t ending;
            sigemptyset(&ending);
            sigaddset(&ending, SIGTERM);
            SetSignalsHeldWhileRenaming(ending);
            SetRenameHookForTests(SignalWhileNamed);
            try {
                ReplaceFile(dir / "icon.ico", data.data(), data.size());
            } catch (...) {
            }
            ::_exit(0);  // the hook never ran, or the signal was lost
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"icon.ico"});
        if (!row.renameFails) {
            EXPECT_EQ(test::ReadFile(dir / "icon.ico"), data);
        }
    }
}

TEST(StagedFiles, NeverCommittedLeavesTheOldBytesAndNoTemporary) {
    test::TempDir dir;
    WriteOld(dir / "icon.ico");
    const Bytes data = {'n', 'e', 'w'};
    {
        // Lives only until the end of the inner block and is destroyed without a commit, which has
        // to clear away whatever staging put into the folder.
        const StagedFile staged = StageFile(dir / "icon.ico", data.data(), data.size());
        EXPECT_TRUE(staged.Pending());
    }
    EXPECT_EQ(test::ReadFile(dir / "icon.ico"), kOld);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"icon.ico"});
}

}  // namespace
}  // namespace korvanix::test
