/*
 * Turns system calls that may move only part of the bytes into whole transfers. The reading and
 * writing functions each pass a lambda that makes one call for what lies past the bytes already
 * done, and MoveAll repeats it. Read and Write then judge the outcome: a short read is the end of
 * the input, a short write is an exception.
 */
#include "fileio/ReadWrite.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "failure/Failure.h"

namespace korvanix {

namespace {

// Calls move(done) until count bytes are moved or the end is met (0); an
// interrupted call is made again. A failed call sets error and stops.
template <typename Move>
std::size_t MoveAll(std::size_t count, int& error, Move move) {
    std::size_t done = 0;
    error = 0;
    while (done < count) {
        const ssize_t moved = move(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0) {
            error = errno;
            break;
        }
        if (moved == 0)
            break;
        // With count 10 and calls that move 4 and then 6, done goes 0, 4, 10 and the loop ends.
        done += std::size_t(moved);
    }
    return done;
}

std::size_t Read(const char* call, std::size_t count, auto move) {
    int error = 0;
    const std::size_t done = MoveAll(count, error, move);
    if (error != 0)
        throw EReadError(messages::kStreamRead, SystemCallReason(call, error), error);
    return done;
}

void Write(const char* call, std::size_t size, auto move) {
    int error = 0;
    if (MoveAll(size, error, move) == size)
        return;
    // No error but too few bytes: a call returned 0.
    if (error == 0)
        error = ENOSPC;  // what a write that takes nothing means
    throw EWriteError(messages::kStreamWrite, SystemCallReason(call, error), error);
}

}  // namespace

std::size_t ReadAll(int descriptor, void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    return Read("read", count, [&](std::size_t done) { return ::read(descriptor, out + done, count - done); });
}

std::size_t ReadAllAt(int descriptor, std::uint64_t offset, void* destination, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(destination);
    return Read("pread", count,
                [&](std::size_t done) { return ::pread(descriptor, out + done, count - done, off_t(offset + done)); });
}

// Discards input by splicing it to /dev/null, which spares copying it through this process.
// Returns fewer than count only when the input ends first.
std::size_t SkipAll(int descriptor, std::uint64_t count) {
    static const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    bool splicing = null >= 0;
    std::uint8_t dropped[65536];
    const auto total = std::size_t(count);
    return Read("splice or read", total, [&](std::size_t done) -> ssize_t {
        // At most one buffer a call: 100000 bytes take at least two, of 65536 and 34464.
        const std::size_t step = std::min(total - done, sizeof dropped);
        if (splicing) {
            const ssize_t moved = ::splice(descriptor, nullptr, null, nullptr, step, SPLICE_F_MOVE);
            // Other errors go back with errno untouched, so MoveAll can retry EINTR. EINVAL falls
            // through to read, for this call and the rest.
            if (moved >= 0 || errno != EINVAL)
                return moved;
            splicing = false;  // not a pipe
        }
        return ::read(descriptor, dropped, step);
    });
}

void WriteAll(int descriptor, const void* data, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    Write("write", size, [&](std::size_t done) { return ::write(descriptor, in + done, size - done); });
}

void WriteWhole(int descriptor, const void* data, std::size_t size) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        const bool appends = (::fcntl(descriptor, F_GETFL) & O_APPEND) != 0;
        // Appended bytes land at the file's end whatever the position. At position 900, 200 bytes
        // under a limit of 1000 would end at 1100 and are refused.
        const off_t position = appends ? status.st_size : ::lseek(descriptor, 0, SEEK_CUR);
        if (position >= 0 && !FitsFileSizeLimit(std::uint64_t(position) + size))
            throw EWriteError(messages::kStreamWrite, "the file size limit is below the end of the write", EFBIG);
    }
    WriteAll(descriptor, data, size);
}

// An end equal to the limit still fits, and a limit that cannot be read counts as none.
bool FitsFileSizeLimit(std::uint64_t end) {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || end <= limit.rlim_cur;
}

// On Linux, pwrite ignores the offset on a descriptor opened with O_APPEND, so pass one without
// it.
void WriteAllAt(int descriptor, std::uint64_t offset, const void* data, std::size_t size) {
    const auto* in = static_cast<const std::uint8_t*>(data);
    Write("pwrite", size,
          [&](std::size_t done) { return ::pwrite(descriptor, in + done, size - done, off_t(offset + done)); });
}

}  // namespace korvanix
