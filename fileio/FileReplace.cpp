#include "fileio/FileReplace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <set>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failure/Failure.h"
#include "fileio/FileMetadata.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"
#include "fileio/SystemError.h"
#include "fileio/TemporaryFiles.h"

namespace korvanix {

namespace {

[[noreturn]] void CannotCreate(const std::string& path, int error) {
    throw EFCreateError(CannotCreateFileMessage(path, error), SystemCallReason("create", error));
}

[[noreturn]] void NotRegularFile(const std::string& path) {
    throw EFCreateError(CannotCreateFileMessage(path, messages::kNotRegularFile),
                        "the path names a device, pipe or socket");
}

[[noreturn]] void CannotWrite(const char* reason) {
    throw EWriteError(messages::kStreamWrite, reason);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// While it lives, a write past the file size limit fails with EFBIG instead
// of raising SIGXFSZ, whose default action ends the process; a signal raised
// meanwhile is taken back before the thread's mask is restored.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }
    ~FileSizeSignalHeld() {
        const timespec noWait{0, 0};
        while (sigtimedwait(&signals_, nullptr, &noWait) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signals_;
    sigset_t previous_;
};

// The file a path leads to, and what is there now.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status {};
};

// The name a dangling symbolic link finally points to.
std::string DanglingLinkEnd(const std::string& link) {
    std::string current = link;
    for (int hop = 0; hop < 40; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (length < 0)
            return current;
        const std::string next(buffer, std::size_t(length));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
    }
    errno = ELOOP;
    return {};
}

// Where the bytes for path go. Refuses a folder, a device or pipe, and a
// file that is read-only even for a user whom the system would let write it.
Target ResolveTarget(const std::string& path) {
    Target target;
    target.path = path;
    if (::stat(path.c_str(), &target.status) != 0) {
        const int error = errno;
        struct stat link {};
        if (error != ENOENT)
            CannotCreate(path, error);
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            target.path = DanglingLinkEnd(path);
            if (target.path.empty())
                CannotCreate(path, errno);
        }
        return target;
    }
    target.exists = true;
    if (S_ISDIR(target.status.st_mode))
        CannotCreate(path, EISDIR);
    if (!S_ISREG(target.status.st_mode))
        NotRegularFile(path);
    if (::access(path.c_str(), W_OK) != 0)
        CannotCreate(path, errno);
    if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        CannotCreate(path, EACCES);
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved))
        target.path = resolved;
    return target;
}

// In a sticky folder only the owner of a file or of the folder may rename
// over it.
bool StickyFolderForbidsRename(const Target& target) {
    struct stat folder {};
    if (::stat(FolderOf(target.path).c_str(), &folder) != 0 || !(folder.st_mode & S_ISVTX))
        return false;
    const uid_t user = ::geteuid();
    return user != 0 && user != folder.st_uid && user != target.status.st_uid;
}

bool FolderRefusedNewFile(int error) {
    return error == EACCES || error == EPERM;
}

// Reserves the disk space for the new content without changing the file, so
// that a full disk or the file size limit fails before any old byte is
// overwritten. A file system without reservation is written to directly.
bool ReserveSize(int descriptor, std::size_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (size == 0 || ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return true;
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

void (*inPlaceWriteHook)(const std::string&) = nullptr;

// Takes the file's exclusive lock, waiting for another save that holds it.
// A file system without locks is written unlocked.
void LockExclusively(int descriptor) {
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void WriteInPlace(const Target& target, const std::string& path, const std::uint8_t* data, std::size_t size) {
    OpenedFile file = OpenRegularFile(target.path.c_str(), O_WRONLY);
    if (file.error != 0)
        CannotCreate(path, file.error);
    if (file.notRegular)
        NotRegularFile(path);
    const int descriptor = file.descriptor.Get();
    LockExclusively(descriptor);
    bool written = false;
    {
        const FileSizeSignalHeld held;
        written = ReserveSize(descriptor, size) && WriteAllAt(descriptor, 0, data, size);
        if (written && inPlaceWriteHook)
            inPlaceWriteHook(target.path);
        written = written && ::ftruncate(descriptor, off_t(size)) == 0 && ::fsync(descriptor) == 0;
    }
    if (!file.descriptor.Close() || !written)
        CannotWrite("reserving, writing or flushing in place failed");
}

// Writes the bytes to a new temporary file beside the target; returns it, or
// a closed one when the folder refuses the new file.
TemporaryFile WriteTemporary(const Target& target, const std::string& path, const std::uint8_t* data,
                             std::size_t size) {
    TemporaryFile temporary;
    if (!CreateTemporaryFile(FolderOf(target.path), temporary)) {
        if (target.exists && FolderRefusedNewFile(errno))
            return {};
        CannotCreate(path, errno);
    }
    if (target.exists)
        CarryOverMetadata(target.path, target.status, temporary.descriptor.Get());
    bool written = false;
    {
        const FileSizeSignalHeld held;
        written = WriteAllAt(temporary.descriptor.Get(), 0, data, size);
    }
    if (!written) {
        if (!temporary.name.empty())
            RemoveTemporaryFile(temporary.name);
        CannotWrite("write failed");
    }
    return temporary;
}

// Makes the pending temporaries' bytes durable: an fsync for a single one,
// else one syncfs for each file system they are on. Returns, per file,
// whether its bytes are on disk.
std::vector<bool> SyncPending(std::vector<StagedFile>& files) {
    std::vector<bool> synced(files.size(), false);
    const auto pending = std::count_if(files.begin(), files.end(), [](const StagedFile& f) { return f.Pending(); });
    std::map<dev_t, bool> syncedDevices;
    for (std::size_t i = 0; i < files.size(); ++i) {
        struct stat status {};
        if (!files[i].Pending())
            continue;
        const int descriptor = files[i].Temporary().descriptor.Get();
        if (::fstat(descriptor, &status) != 0)
            continue;
        if (pending == 1)
            synced[i] = ::fsync(descriptor) == 0;
        else if (const auto known = syncedDevices.find(status.st_dev); known != syncedDevices.end())
            synced[i] = known->second;
        else
            synced[i] = syncedDevices[status.st_dev] = ::syncfs(descriptor) == 0;
    }
    return synced;
}

// Flushes each folder's entries once, so that the renames in it last. A
// folder the process may not open for reading is left to the system.
void SyncFolders(const std::set<std::string>& folders) {
    for (const std::string& folder : folders) {
        const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (descriptor.IsOpen())
            ::fsync(descriptor.Get());
    }
}

std::exception_ptr PutInPlace(StagedFile& file, bool synced) {
    TemporaryFile& temporary = file.Temporary();
    try {
        if (!synced)
            CannotWrite("flushing to disk failed");
        if (temporary.name.empty() && !NameTemporaryFile(FolderOf(file.Target()), temporary))
            CannotCreate(file.Path(), errno);
        if (::rename(temporary.name.c_str(), file.Target().c_str()) != 0)
            CannotCreate(file.Path(), errno);
        ForgetTemporaryFile(temporary.name);
        file.Settled();
        return nullptr;
    } catch (...) {
        if (!temporary.name.empty())
            RemoveTemporaryFile(temporary.name);
        file.Settled();
        return std::current_exception();
    }
}

}  // namespace

void SetInPlaceWriteHookForTests(void (*hook)(const std::string& target)) {
    inPlaceWriteHook = hook;
}

StagedFile::StagedFile(std::string path, std::string target, TemporaryFile temporary)
    : path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)), target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {
    other.temporary_.name.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        RemoveNamedTemporary();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.name.clear();
    }
    return *this;
}

StagedFile::~StagedFile() {
    RemoveNamedTemporary();
}

void StagedFile::Settled() {
    temporary_.name.clear();
    temporary_.descriptor.Close();
}

// An unnamed temporary goes with its descriptor; a named one is removed.
void StagedFile::RemoveNamedTemporary() {
    if (Pending() && !temporary_.name.empty())
        RemoveTemporaryFile(temporary_.name);
    temporary_.name.clear();
}

StagedFile StageFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const Target target = ResolveTarget(path);
    const bool inPlace = target.exists && (target.status.st_nlink > 1 || StickyFolderForbidsRename(target));
    if (!inPlace) {
        TemporaryFile temporary = WriteTemporary(target, path, data, size);
        if (temporary.descriptor.IsOpen())
            return StagedFile(path, target.path, std::move(temporary));
    }
    WriteInPlace(target, path, data, size);
    return StagedFile(path, target.path, {});
}

std::vector<std::exception_ptr> CommitStagedFiles(std::vector<StagedFile>& files) {
    std::vector<std::exception_ptr> failures(files.size());
    const std::vector<bool> synced = SyncPending(files);
    std::set<std::string> touchedFolders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Pending())
            continue;
        touchedFolders.insert(FolderOf(files[i].Target()));
        failures[i] = PutInPlace(files[i], synced[i]);
    }
    SyncFolders(touchedFolders);
    return failures;
}

void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::vector<StagedFile> files;
    files.push_back(StageFile(path, data, size));
    const std::vector<std::exception_ptr> failures = CommitStagedFiles(files);
    if (failures.front())
        std::rethrow_exception(failures.front());
}

}  // namespace korvanix
