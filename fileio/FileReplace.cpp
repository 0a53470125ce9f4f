#include "fileio/FileReplace.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "failure/Failure.h"
#include "fileio/FileFailures.h"
#include "fileio/FileMetadata.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"
#include "fileio/TemporaryFiles.h"

namespace korvanix {

namespace {

[[noreturn]] void CannotCreate(const std::string& path, int error) {
    RaiseCannotCreate(path, error, SystemCallReason("create", error));
}

[[noreturn]] void NotRegularFile(const std::string& path) {
    RaiseCannotCreate(path, 0, "the path names a device, pipe or socket");
}

[[noreturn]] void CannotWrite(const char* call, int error) {
    throw EWriteError(messages::kStreamWrite, SystemCallReason(call, error), error);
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
void ReserveSize(int descriptor, std::size_t size) {
    if (!FitsFileSizeLimit(size))
        CannotWrite("reserving", EFBIG);
    if (size == 0 || ::fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        CannotWrite("fallocate", errno);
}

void (*inPlaceWriteHook)(const std::string&) = nullptr;
void (*renameHook)(const std::string&) = nullptr;

bool holdsWhileRenaming = false;
sigset_t heldWhileRenaming;

// While it lives, the signals that SetSignalsHeldWhileRenaming gave are held
// back on this thread; one that came meanwhile takes effect at its end.
class RenameSignalsHeld {
public:
    RenameSignalsHeld() { pthread_sigmask(SIG_BLOCK, &heldWhileRenaming, &previous_); }
    ~RenameSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    RenameSignalsHeld(const RenameSignalsHeld&) = delete;
    RenameSignalsHeld& operator=(const RenameSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Takes the file's exclusive lock, waiting for another save that holds it.
// A file system without locks is written unlocked.
void LockExclusively(int descriptor) {
    while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void WriteInPlace(const Target& target, const std::string& path, const std::uint8_t* data, std::size_t size) {
    OpenedFile file = OpenRegularFile(path, Access::Write);
    const int descriptor = file.descriptor.Get();
    LockExclusively(descriptor);
    {
        const FileSizeSignalHeld held;
        ReserveSize(descriptor, size);
        WriteAllAt(descriptor, 0, data, size);
        if (inPlaceWriteHook)
            inPlaceWriteHook(target.path);
        if (::ftruncate(descriptor, off_t(size)) != 0)
            CannotWrite("ftruncate", errno);
        if (::fsync(descriptor) != 0)
            CannotWrite("fsync", errno);
    }
    file.descriptor.Close();
}

// Writes the bytes to a new temporary file beside the target; returns it, or
// a closed one when the folder refuses the new file.
TemporaryFile WriteTemporary(const Target& target, const std::string& path, const std::uint8_t* data,
                             std::size_t size) {
    TemporaryFile temporary;
    try {
        temporary = CreateTemporaryFile(FolderOf(target.path));
    } catch (const EOSError& refusal) {
        if (target.exists && FolderRefusedNewFile(refusal.Error()))
            return {};
        CannotCreate(path, refusal.Error());
    }
    if (target.exists)
        CarryOverMetadata(target.path, target.status, temporary.descriptor.Get());
    try {
        const FileSizeSignalHeld held;
        WriteAllAt(temporary.descriptor.Get(), 0, data, size);
    } catch (const Exception&) {
        if (!temporary.name.empty())
            RemoveTemporaryFile(temporary.name);
        throw;
    }
    return temporary;
}

}  // namespace

void SyncStagedFiles(std::vector<StagedFile>& files) {
    const auto pending = std::count_if(files.begin(), files.end(), [](const StagedFile& f) { return f.Pending(); });
    std::map<dev_t, int> devices;  // each file system synced, and what its sync failed with
    for (StagedFile& file : files) {
        struct stat status {};
        if (!file.Pending())
            continue;
        const int descriptor = file.Temporary().descriptor.Get();
        file.synced_ = true;
        if (::fstat(descriptor, &status) != 0)
            file.syncError_ = errno;
        else if (pending == 1)
            file.syncError_ = ::fsync(descriptor) == 0 ? 0 : errno;
        else if (const auto known = devices.find(status.st_dev); known != devices.end())
            file.syncError_ = known->second;
        else
            file.syncError_ = devices[status.st_dev] = ::syncfs(descriptor) == 0 ? 0 : errno;
    }
}

void SyncFoldersOf(const std::vector<StagedFile>& files) {
    std::set<std::string> folders;
    for (const StagedFile& file : files)
        if (file.renamed_)
            folders.insert(FolderOf(file.Target()));
    // A folder the process may not open for reading is left to the system.
    for (const std::string& folder : folders) {
        const FileDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (descriptor.IsOpen())
            ::fsync(descriptor.Get());
    }
}

void SetSignalsHeldWhileRenaming(const sigset_t& signals) {
    heldWhileRenaming = signals;
    holdsWhileRenaming = true;
}

void SetInPlaceWriteHookForTests(void (*hook)(const std::string& target)) {
    inPlaceWriteHook = hook;
}

void SetRenameHookForTests(void (*hook)(const std::string& temporary)) {
    renameHook = hook;
}

StagedFile::StagedFile(std::string path, std::string target, TemporaryFile temporary)
    : path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      synced_(other.synced_),
      syncError_(other.syncError_),
      renamed_(other.renamed_) {
    other.temporary_.name.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        RemoveNamedTemporary();
        path_ = std::move(other.path_);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        synced_ = other.synced_;
        syncError_ = other.syncError_;
        renamed_ = other.renamed_;
        other.temporary_.name.clear();
    }
    return *this;
}

StagedFile::~StagedFile() {
    RemoveNamedTemporary();
}

void StagedFile::Settled() {
    temporary_.name.clear();
    temporary_.descriptor = FileDescriptor();
}

void StagedFile::PutInPlace() {
    if (!Pending())
        return;
    if (!synced_) {
        synced_ = true;
        syncError_ = ::fsync(temporary_.descriptor.Get()) == 0 ? 0 : errno;
    }
    // Released last, once the name given here is renamed or removed.
    std::optional<RenameSignalsHeld> held;
    try {
        if (syncError_ != 0)
            CannotWrite("sync", syncError_);
        if (temporary_.name.empty()) {
            try {
                // A new file is linked under its name at once: no named
                // temporary ever exists for it.
                if (LinkTemporaryFile(temporary_, target_)) {
                    renamed_ = true;
                    Settled();
                    return;
                }
                if (holdsWhileRenaming)
                    held.emplace();
                NameTemporaryFile(FolderOf(target_), temporary_);
            } catch (const EOSError& refusal) {
                CannotCreate(path_, refusal.Error());
            }
            if (renameHook)
                renameHook(temporary_.name);
        }
        if (::rename(temporary_.name.c_str(), target_.c_str()) != 0)
            CannotCreate(path_, errno);
        ForgetTemporaryFile(temporary_.name);
        renamed_ = true;
        Settled();
    } catch (const Exception&) {
        RemoveNamedTemporary();
        Settled();
        throw;
    }
}

// An unnamed temporary goes with its descriptor; a named one is removed.
void StagedFile::RemoveNamedTemporary() {
    if (Pending() && !temporary_.name.empty())
        RemoveTemporaryFile(temporary_.name);
    temporary_.name.clear();
}

namespace {

enum class Sweep { EverySave, OncePerProcess };

// Whether a save into folder first removes its abandoned temporaries: every
// single save does; a batch's saves, the first into each folder.
bool SweepsNow(const std::string& folder, Sweep sweep) {
    static std::mutex lock;
    static std::set<std::string> swept;
    const std::lock_guard<std::mutex> held(lock);
    return swept.insert(folder).second || sweep == Sweep::EverySave;
}

StagedFile Stage(const std::string& path, const std::uint8_t* data, std::size_t size, Sweep sweep) {
    const Target target = ResolveTarget(path);
    const bool inPlace = target.exists && (target.status.st_nlink > 1 || StickyFolderForbidsRename(target));
    if (!inPlace) {
        if (SweepsNow(FolderOf(target.path), sweep))
            RemoveAbandonedTemporaries(FolderOf(target.path));
        TemporaryFile temporary = WriteTemporary(target, path, data, size);
        if (temporary.descriptor.IsOpen())
            return StagedFile(path, target.path, std::move(temporary));
    }
    WriteInPlace(target, path, data, size);
    return StagedFile(path, target.path, {});
}

}  // namespace

StagedFile StageFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    return Stage(path, data, size, Sweep::OncePerProcess);
}

void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::vector<StagedFile> files;
    files.push_back(Stage(path, data, size, Sweep::EverySave));
    SyncStagedFiles(files);
    files.front().PutInPlace();
    SyncFoldersOf(files);
}

}  // namespace korvanix
