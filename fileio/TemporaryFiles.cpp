#include "fileio/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "failure/Failure.h"

namespace korvanix {

namespace {

constexpr const char* kPrefix = ".korvanix-";
constexpr const char* kSuffix = ".tmp";
constexpr std::size_t kNameLength = 10 + 16 + 4;  // prefix, 16 hex digits, suffix

// A named temporary this much older than now was left by a process that
// ended before it could remove it.
constexpr std::time_t kStaleAge = 60 * 60;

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

std::set<std::string>& SweptFolders() {
    static auto* folders = new std::set<std::string>;
    return *folders;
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

// Removes the named temporaries in folder older than kStaleAge, once per
// folder and process. Called with the lock held.
void SweepStaleTemporaries(const std::string& folder) {
    if (!SweptFolders().insert(folder).second)
        return;
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        struct stat status {};
        if (!IsTemporaryFileName(entry->d_name) ||
            ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
            now - status.st_mtime < kStaleAge)
            continue;
        ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

[[noreturn]] void Refused(const char* call, int error) {
    throw EOSError(SystemErrorText(error), error, SystemCallReason(call, error));
}

TemporaryFile CreateNamed(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = TemporaryName(folder);
        const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            InFlight().insert(name);
            return {FileDescriptor(descriptor), std::move(name)};
        }
        if (errno != EEXIST && errno != EINTR)
            break;
    }
    Refused("open", errno);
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
    const std::lock_guard<std::mutex> lock(InFlightLock());
    SweepStaleTemporaries(folder);
    const int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (descriptor >= 0)
        return {FileDescriptor(descriptor), {}};
    if (!UnnamedFilesUnsupported(errno))
        Refused("open", errno);
    return CreateNamed(folder);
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
    Refused("linkat", errno);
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
    InFlightLock().lock();  // never released: the process is ending
    for (const std::string& name : InFlight())
        ::unlink(name.c_str());
    InFlight().clear();
}

}  // namespace korvanix
