#include "convert/bitmap/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/Errors.h"
#include "convert/SystemError.h"

namespace korvanix {

std::size_t MemorySource::Read(void* destination, std::size_t count) {
    const std::size_t available = size_ - position_;
    const std::size_t taken = count < available ? count : available;
    if (taken != 0)
        std::memcpy(destination, data_ + position_, taken);
    position_ += taken;
    return taken;
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset >= size_)
        return 0;
    const std::size_t taken = std::min<std::size_t>(count, size_ - std::size_t(offset));
    if (taken != 0)
        std::memcpy(destination, data_ + offset, taken);
    return taken;
}

FileSource::FileSource(const std::string& path) {
    // Non-blocking, so that opening a pipe or device never waits; only regular
    // files are read.
    do {
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) {
        const int error = errno;
        throw EFOpenError(CannotOpenFileMessage(path, error), SystemCallReason("open", error));
    }
    struct stat status {};
    std::string refusal, reason;
    if (::fstat(descriptor_, &status) != 0) {
        const int error = errno;
        refusal = SystemErrorText(error);
        reason = SystemCallReason("fstat", error);
    } else if (S_ISDIR(status.st_mode)) {
        refusal = SystemErrorText(EISDIR);
        reason = "the path names a folder";
    } else if (!S_ISREG(status.st_mode)) {
        refusal = messages::kNotRegularFile;
        reason = "the path names a device, pipe or socket";
    }
    if (!refusal.empty()) {
        ::close(descriptor_);
        throw EFOpenError(CannotOpenFileMessage(path, refusal), reason);
    }
    ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
    size_ = status.st_size > 0 ? std::uint64_t(status.st_size) : 0;
}

FileSource::~FileSource() {
    ::close(descriptor_);
}

std::size_t FileSource::Read(void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(descriptor_, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(messages::kStreamRead, SystemCallReason("read", errno));
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

std::size_t FileSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(descriptor_, out + done, count - done, off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(messages::kStreamRead, SystemCallReason("pread", errno));
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

}  // namespace korvanix
