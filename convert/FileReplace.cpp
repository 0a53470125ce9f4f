#include "FileReplace.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Errors.h"
#include "SystemError.h"

namespace korvanix {

namespace {

[[noreturn]] void CannotCreate(const std::string& path, int error)
{
    throw EFCreateError(CannotCreateFileMessage(path, error), SystemCallReason("create", error));
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A name no other writer in the folder uses at the same time.
std::string TemporaryName(const std::string& folder)
{
    static std::atomic<unsigned> counter{0};
    const unsigned long long mix =
        (static_cast<unsigned long long>(::getpid()) << 32) ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    char name[40];
    std::snprintf(name, sizeof name, "/.korvanix-%016llx.tmp", mix);
    return folder + name;
}

// Creates the temporary file with the permissions a new file gets.
int CreateTemporary(const std::string& folder, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder);
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || (errno != EEXIST && errno != EINTR))
            return descriptor;
    }
    return -1;
}

// While it lives, a write past the file size limit fails with EFBIG instead
// of raising SIGXFSZ, whose default action ends the process; a signal raised
// meanwhile is taken back before the thread's mask is restored.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld()
    {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    }
    ~FileSizeSignalHeld()
    {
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

bool WriteAll(int descriptor, const std::uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += std::size_t(written);
    }
    return true;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::string target = path;
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        CannotCreate(path, errno);
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            CannotCreate(path, EISDIR);
        // A device or pipe is never replaced by a file of ours.
        if (!S_ISREG(existing.st_mode))
            throw EFCreateError(CannotCreateFileMessage(path, messages::kNotRegularFile),
                                "the path names a device, pipe or socket");
        // A file without write permission is read-only even for a user whom
        // the system would let write it; renaming over it would not ask.
        if (::access(path.c_str(), W_OK) != 0)
            CannotCreate(path, errno);
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            CannotCreate(path, EACCES);
        // Replace the file a symbolic link points to, not the link.
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            target = resolved;
    }

    std::string temporary;
    const int descriptor = CreateTemporary(FolderOf(target), temporary);
    if (descriptor < 0)
        CannotCreate(path, errno);
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);

    bool written = false;
    {
        const FileSizeSignalHeld held;
        written = WriteAll(descriptor, data, size) && ::fsync(descriptor) == 0;
    }
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        throw EWriteError(messages::kStreamWrite, written ? "close failed" : "write or flush failed");
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        CannotCreate(path, error);
    }
}

}  // namespace korvanix
