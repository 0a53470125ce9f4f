#include "fileio/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "failure/Failure.h"
#include "fileio/FileFailures.h"

namespace korvanix {

namespace {

constexpr const char* kPrefix = ".korvanix-";
constexpr const char* kSuffix = ".tmp";
constexpr std::size_t kNameLength = 10 + 16 + 4;  // prefix, 16 hex digits, suffix

bool namedForTests = false;
void (*beforeFirstName)() = nullptr;

void BeforeNaming() {
    static std::once_flag once;
    if (beforeFirstName)
        std::call_once(once, beforeFirstName);
}

// Set once the removal for good has begun: from then on no temporary is
// created.
std::atomic<bool> ending{false};

// Naming, removing and sweeping happen under this lock, so that no file is
// named after the removal for good has looked for it. Neither the lock nor
// the sets are ever destroyed: a removal for good may still run while the
// process exits.
std::mutex& InFlightLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::set<std::string>& InFlight() {
    static auto* names = new std::set<std::string>;
    return *names;
}

// A name unlikely to be used by any other writer in the folder; creating it
// exclusively settles the rest.
std::string TemporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const unsigned long long mix =
        (static_cast<unsigned long long>(::getpid()) << 32) ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    char name[40];
    std::snprintf(name, sizeof name, "/%s%016llx%s", kPrefix, mix, kSuffix);
    return folder + name;
}

// Takes the lock on the descriptor, waiting for it; a file system without
// locks leaves it untaken.
void Lock(int descriptor, int operation) {
    while (::flock(descriptor, operation) != 0 && errno == EINTR) {
    }
}

// The folder's own lock: a writer holds it shared from the moment its named
// temporary appears until that temporary is locked, and a sweep holds it
// alone, so that no sweep finds a live writer's temporary unlocked. A folder
// that cannot be opened for reading cannot be listed either: nothing to hold.
class FolderLock {
public:
    FolderLock(const std::string& folder, int operation)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (descriptor_.IsOpen())
            Lock(descriptor_.Get(), operation);
    }
    int Get() const { return descriptor_.Get(); }

private:
    FileDescriptor descriptor_;  // the lock goes with it
};

// Removes the named temporary entry of the folder when no writer holds it.
void RemoveWhenAbandoned(int folder, const char* name) {
    const FileDescriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    ::unlinkat(folder, name, 0);
}

TemporaryFile CreateNamed(const std::string& folder) {
    const FolderLock creating(folder, LOCK_SH);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            Lock(descriptor, LOCK_EX);
            InFlight().insert(name);
            return {FileDescriptor(descriptor), std::move(name)};
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    throw SystemFailure("open", errno);
}

// File systems without unnamed files answer one of these.
bool UnnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

}  // namespace

bool IsTemporaryFileName(const std::string& name) {
    return name.size() == kNameLength && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

TemporaryFile CreateTemporaryFile(const std::string& folder) {
    // An unnamed file needs no lock: it is never in flight, and goes with
    // the process however it ends. Once the removal for good has begun, the
    // lock it holds for ever keeps this writer waiting.
    if (ending.load()) {
        InFlightLock().lock();
        InFlightLock().unlock();
    }
    const int descriptor = namedForTests ? -1 : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        Lock(descriptor, LOCK_EX);  // before it has a name, so held whenever it is seen
        return {FileDescriptor(descriptor), {}};
    }
    if (!namedForTests && !UnnamedFilesUnsupported(errno))
        throw SystemFailure("open", errno);
    BeforeNaming();
    const std::lock_guard<std::mutex> lock(InFlightLock());
    return CreateNamed(folder);
}

void RemoveAbandonedTemporaries(const std::string& folder) {
    const FolderLock sweeping(folder, LOCK_EX);
    DIR* entries = sweeping.Get() >= 0 ? ::fdopendir(::dup(sweeping.Get())) : nullptr;
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (IsTemporaryFileName(entry->d_name))
            RemoveWhenAbandoned(::dirfd(entries), entry->d_name);
    ::closedir(entries);
}

bool LinkTemporaryFile(const TemporaryFile& file, const std::string& path) {
    const std::string link = "/proc/self/fd/" + std::to_string(file.descriptor.Get());
    if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    throw SystemFailure("linkat", errno);
}

void SetNamedTemporariesForTests(bool named) {
    namedForTests = named;
}

void NameTemporaryFile(const std::string& folder, TemporaryFile& file) {
    const std::string link = "/proc/self/fd/" + std::to_string(file.descriptor.Get());
    const std::lock_guard<std::mutex> lock(InFlightLock());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        if (::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            InFlight().insert(name);
            file.name = std::move(name);
            return;
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    throw SystemFailure("linkat", errno);
}

void SetBeforeFirstNamedTemporary(void (*ready)()) {
    beforeFirstName = ready;
}

void ForgetTemporaryFile(const std::string& name) {
    const std::lock_guard<std::mutex> lock(InFlightLock());
    InFlight().erase(name);
}

void RemoveTemporaryFile(const std::string& name) {
    const std::lock_guard<std::mutex> lock(InFlightLock());
    ::unlink(name.c_str());
    InFlight().erase(name);
}

void RemoveTemporaryFilesForGood() {
    ending.store(true);
    InFlightLock().lock();  // never released: the process is ending
    for (const std::string& name : InFlight())
        ::unlink(name.c_str());
    InFlight().clear();
}

}  // namespace korvanix
