/*
 * Reads files with bare system calls, giving the loader a baseline with no decoding in it. Both
 * entry points open the file, take its size from the descriptor and loop until the buffer is full
 * or the file ends; they differ in who owns the buffer.
 */
#include "bench/convert/PlainRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace korvanix::bench {
namespace {

// Owns the descriptor. Copying is deleted because two owners would close it twice.
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    ~OpenFile() { close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    std::size_t Size() const {
        struct stat info {};
        if (fstat(fd_, &info) != 0)
            throw std::runtime_error(std::string("fstat: ") + std::strerror(errno));
        return static_cast<std::size_t>(info.st_size);
    }

    std::size_t ReadAll(std::uint8_t* buffer, std::size_t count) const {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = read(fd_, buffer + done, count - done);
            // A signal that interrupts the call before any data arrives is no failure; the same
            // range is asked for again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw std::runtime_error(std::string("read: ") + std::strerror(errno));
            // Zero means end of file, reached early if the file shrank after its size was taken.
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int fd_;
};

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path) {
    const OpenFile file(path);
    FileBytes bytes;
    bytes.size = file.Size();
    bytes.data.reset(new std::uint8_t[bytes.size]);
    // The size becomes the count really read, so the unfilled tail of a short read is not counted
    // as data.
    bytes.size = file.ReadAll(bytes.data.get(), bytes.size);
    return bytes;
}

std::size_t ReadFileInto(const std::filesystem::path& path, std::uint8_t* buffer, std::size_t capacity) {
    const OpenFile file(path);
    return file.ReadAll(buffer, std::min(capacity, file.Size()));
}

}  // namespace korvanix::bench
