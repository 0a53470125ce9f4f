#include "fileio/SteadyFile.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <mutex>

#include "failure/Failure.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"

namespace korvanix {

namespace {

bool leasesAsked = true;
bool timesHeldStill = false;
void (*duringReadHook)(const std::string&) = nullptr;

constexpr std::uint64_t kSumStart = 0xCBF29CE484222325ull;  // FNV-1a 64

std::uint64_t Sum(std::uint64_t sum, const void* bytes, std::size_t count) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i)
        sum = (sum ^ in[i]) * 0x100000001B3ull;
    return sum;
}

// The kernel tells a lease holder that a writer waits by SIGIO, whose
// default action ends the process. The reading asks the lease itself, so
// the signal is ignored, unless the program handles it.
void IgnoreLeaseBreakSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGIO, SIG_IGN);
    });
}

// Whether every write to the file goes through this kernel's own inode, so
// that a writer is bound to break a lease: true for the local disk and
// memory file systems. A FUSE mount grants leases too, but a write to what
// lies under it (the folder it shows, another host) passes them by; so do
// the other hosts of a network file system.
bool LeasesSeeEveryWriter(int descriptor) {
    struct statfs system {};
    if (::fstatfs(descriptor, &system) != 0)
        return false;
    switch (static_cast<unsigned long>(system.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x9123683E:  // btrfs
        case 0xF2F52010:  // f2fs
        case 0x01021994:  // tmpfs
        case 0x4D44:      // vfat
        case 0x2011BAB0:  // exfat
        case 0x5346544E:  // ntfs
        case 0x7366746E:  // ntfs3
            return true;
        default:
            return false;
    }
}

bool TakeReadLease(int descriptor) {
    if (!leasesAsked || !LeasesSeeEveryWriter(descriptor))
        return false;
    IgnoreLeaseBreakSignal();
    return ::fcntl(descriptor, F_SETLEASE, F_RDLCK) == 0;
}

// How long the kernel lets a writer wait on a lease before it ends it.
std::chrono::seconds LeaseBreakTime() {
    static const std::chrono::seconds time = [] {
        long seconds = 45;
        const FileDescriptor file(::open("/proc/sys/fs/lease-break-time", O_RDONLY | O_CLOEXEC));
        char text[32];
        const ssize_t got = file.IsOpen() ? ::read(file.Get(), text, sizeof text) : -1;
        if (got > 0)
            std::from_chars(text, text + got, seconds);
        return std::chrono::seconds(std::max(seconds, 1L));
    }();
    return time;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether the disk space the file takes covers its whole size, so that it
// has no hole worth looking for: a hole in it is no larger than the blocks
// its file system keeps about it, and reads as the zeros it holds.
bool Dense(const struct stat& status) {
    return status.st_size <= 0 || std::uint64_t(status.st_blocks) * 512 >= std::uint64_t(status.st_size);
}

[[noreturn]] void Changed(const char* reason) {
    throw EReadError(messages::kStreamRead, reason);
}

}  // namespace

void SetReadLeasesForTests(bool asked) {
    leasesAsked = asked;
}

void SetDuringReadHookForTests(void (*hook)(const std::string& path)) {
    duringReadHook = hook;
}

void SetTimesHeldStillForTests(bool heldStill) {
    timesHeldStill = heldStill;
}

SteadyFile::SteadyFile(const std::string& path) : path_(path) {
    OpenedFile file = OpenRegularFile(path, Access::Read);
    descriptor_ = std::move(file.descriptor);
    leased_ = TakeReadLease(descriptor_.Get());
    leasedAt_ = std::chrono::steady_clock::now();
    status_ = file.status;
    // With the lease held no writer comes in: the state from here on is the
    // one read.
    if (leased_ && ::fstat(descriptor_.Get(), &status_) != 0) {
        const int error = errno;
        throw EReadError(messages::kStreamRead, SystemCallReason("fstat", error), error);
    }
}

std::size_t SteadyFile::Read(void* destination, std::size_t count) {
    const std::size_t got = ReadAll(descriptor_.Get(), destination, count);
    Remember(position_, destination, got);
    position_ += got;
    AfterRead();
    return got;
}

std::size_t SteadyFile::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    const std::size_t got = ReadAllAt(descriptor_.Get(), offset, destination, count);
    Remember(offset, destination, got);
    AfterRead();
    return got;
}

std::size_t SteadyFile::ReadAtSkippingHoles(std::uint64_t offset, void* destination, std::size_t count,
                                            std::uint64_t size, Destination destinationIs) {
    const std::size_t got =
        Dense(status_)
            ? ReadAllAt(descriptor_.Get(), offset, destination,
                        std::size_t(std::min<std::uint64_t>(count, size - std::min(size, offset))))
            : korvanix::ReadAllAtSkippingHoles(descriptor_.Get(), offset, destination, count, size, destinationIs);
    Remember(offset, destination, got);
    AfterRead();
    return got;
}

DataExtent SteadyFile::DataAt(std::uint64_t offset, std::uint64_t size) const {
    if (Dense(status_))
        return {std::int64_t(std::min(offset, size)), std::int64_t(size)};
    return DataExtentAt(descriptor_.Get(), offset, size);
}

void SteadyFile::AfterRead() {
    if (duringReadHook && !hookRan_) {
        hookRan_ = true;
        duringReadHook(path_);
    }
}

// A stretch that goes on where the last one ended extends it, so that a file
// read in order is one stretch.
void SteadyFile::Remember(std::uint64_t offset, const void* bytes, std::size_t count) {
    if (leased_ || count == 0)
        return;
    if (!read_.empty() && read_.back().offset + read_.back().length == offset) {
        read_.back().length += count;
        read_.back().sum = Sum(read_.back().sum, bytes, count);
        return;
    }
    read_.push_back({offset, count, Sum(kSumStart, bytes, count)});
}

bool SteadyFile::ReadsAsBefore() const {
    // What the system holds of the file in memory goes first, so that the
    // bytes come again from where they lie (on a FUSE mount, its server).
    ::posix_fadvise(descriptor_.Get(), 0, 0, POSIX_FADV_DONTNEED);
    std::vector<std::uint8_t> buffer(std::size_t(1) << 16);
    for (const Stretch& stretch : read_) {
        std::uint64_t sum = kSumStart;
        for (std::uint64_t done = 0; done < stretch.length;) {
            const std::size_t want = std::size_t(std::min<std::uint64_t>(buffer.size(), stretch.length - done));
            const std::size_t got = ReadAllAt(descriptor_.Get(), stretch.offset + done, buffer.data(), want);
            if (got != want)
                return false;
            sum = Sum(sum, buffer.data(), got);
            done += got;
        }
        if (sum != stretch.sum)
            return false;
    }
    return true;
}

void SteadyFile::ConfirmUnchanged() const {
    if (leased_) {
        // Held to the end: no writer opened the file while it was read. A
        // writer that broke it waits for the reading to end, until the
        // kernel ends the lease once the lease-break time has passed.
        if (::fcntl(descriptor_.Get(), F_GETLEASE) == F_RDLCK ||
            std::chrono::steady_clock::now() - leasedAt_ < LeaseBreakTime())
            return;
        Changed("a writer waited past the lease-break time");
    }
    struct stat now {};
    if (::fstat(descriptor_.Get(), &now) != 0) {
        const int error = errno;
        throw EReadError(messages::kStreamRead, SystemCallReason("fstat", error), error);
    }
    if (now.st_size != status_.st_size)
        Changed("the file's size changed while it was read");
    if (!timesHeldStill && (!SameTime(now.st_mtim, status_.st_mtim) || !SameTime(now.st_ctim, status_.st_ctim)))
        Changed("the file's times moved while it was read");
    if (!ReadsAsBefore())
        Changed("the bytes read no longer read the same");
}

}  // namespace korvanix
