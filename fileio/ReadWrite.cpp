#include "fileio/ReadWrite.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace korvanix {

namespace {

// Calls move(done) until count bytes are moved, the end is met (0) or a call
// fails (-1, errno set); an interrupted call is made again.
template <typename Move>
ssize_t MoveAll(std::size_t count, Move move) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t moved = move(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return -1;
        if (moved == 0)
            break;
        done += std::size_t(moved);
    }
    return ssize_t(done);
}

}  // namespace

ssize_t ReadAll(int descriptor, void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    return MoveAll(count, [&](std::size_t done) { return ::read(descriptor, out + done, count - done); });
}

ssize_t ReadAllAt(int descriptor, std::uint64_t offset, void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    return MoveAll(
        count, [&](std::size_t done) { return ::pread(descriptor, out + done, count - done, off_t(offset + done)); });
}

ssize_t SkipAll(int descriptor, std::uint64_t count) {
    static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool splicing = null >= 0;
    std::uint8_t dropped[65536];
    const auto total = std::size_t(count);
    return MoveAll(total, [&](std::size_t done) -> ssize_t {
        const std::size_t step = std::min(total - done, sizeof dropped);
        if (splicing) {
            const ssize_t moved = ::splice(descriptor, nullptr, null, nullptr, step, SPLICE_F_MOVE);
            if (moved >= 0 || errno != EINVAL)
                return moved;
            splicing = false;  // not a pipe
        }
        return ::read(descriptor, dropped, step);
    });
}

bool WriteAll(int descriptor, const void* data, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    return MoveAll(size, [&](std::size_t done) { return ::write(descriptor, in + done, size - done); }) ==
           ssize_t(size);
}

bool WriteAllAt(int descriptor, std::uint64_t offset, const void* data, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    return MoveAll(size, [&](std::size_t done) {
               return ::pwrite(descriptor, in + done, size - done, off_t(offset + done));
           }) == ssize_t(size);
}

}  // namespace korvanix
