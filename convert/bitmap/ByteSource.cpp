#include "convert/bitmap/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>

#include "failure/Failure.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"
#include "fileio/SystemError.h"

namespace korvanix {

std::size_t ByteSource::Read(void* destination, std::size_t count) {
    const std::size_t got = ReadAt(position_, destination, count);
    position_ += got;
    return got;
}

void CheckPixelRead(const ByteSource& source, std::uint64_t offset, std::size_t got, std::size_t count) {
    if (got != count && source.Size())
        throw EReadError(messages::kStreamRead, "pixel data cut short: " + std::to_string(got) + " of " +
                                                    std::to_string(count) + " bytes at " + std::to_string(offset));
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset >= size_)
        return 0;
    const std::size_t taken = std::min<std::size_t>(count, size_ - std::size_t(offset));
    if (taken != 0)
        std::memcpy(destination, data_ + offset, taken);
    return taken;
}

namespace {

// A file without a size is held in memory; one that holds more than this is
// no bitmap worth reading.
constexpr std::size_t kMostUnsizedBytes = 64u << 20;

void (*afterOpenHook)(const std::string&) = nullptr;

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

void SetAfterOpenHookForTests(void (*hook)(const std::string& path)) {
    afterOpenHook = hook;
}

FileSource::FileSource(const std::string& path) {
    OpenedFile file = OpenRegularFile(path.c_str(), O_RDONLY);
    if (file.error != 0 && file.failedCall)
        throw EFOpenError(CannotOpenFileMessage(path, file.error), SystemCallReason(file.failedCall, file.error));
    if (file.error != 0)
        throw EFOpenError(CannotOpenFileMessage(path, file.error), "the path names a folder");
    if (file.notRegular)
        throw EFOpenError(CannotOpenFileMessage(path, messages::kNotRegularFile),
                          "the path names a device, pipe or socket");
    descriptor_ = std::move(file.descriptor);
    opened_ = file.status;
    size_ = opened_.st_size > 0 ? std::uint64_t(opened_.st_size) : 0;
    if (afterOpenHook)
        afterOpenHook(path);
    if (size_ == 0)
        HoldWholeFile();
}

void FileSource::HoldWholeFile() {
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ReadAll(descriptor_.Get(), chunk, sizeof chunk);
        if (got < 0)
            throw EReadError(messages::kStreamRead, SystemCallReason("read", errno));
        held_.insert(held_.end(), chunk, chunk + got);
        if (held_.size() > kMostUnsizedBytes)
            throw EReadError(messages::kStreamRead, "a file without a size holds more than 64 MiB");
        if (std::size_t(got) < sizeof chunk)
            break;
    }
    size_ = held_.size();
    heldSource_ = std::make_unique<MemorySource>(held_.data(), held_.size());
}

std::size_t FileSource::ReadFile(std::uint64_t offset, void* destination, std::size_t count,
                                 Destination destinationIs) {
    if (heldSource_)
        return heldSource_->ReadAt(offset, destination, count);
    // Inside one data extent, a plain read; a range that meets a hole reads
    // only the data around it.
    const auto within = [&] {
        return std::int64_t(offset) >= data_.start && std::int64_t(offset + count) <= data_.end;
    };
    if (!within() && offset < size_)
        DataFrom(offset);
    const bool inData = within();
    const ssize_t got =
        inData ? ReadAllAt(descriptor_.Get(), offset, destination, count)
               : ReadAllAtSkippingHoles(descriptor_.Get(), offset, destination, count, size_, destinationIs);
    if (got < 0)
        throw EReadError(messages::kStreamRead, SystemCallReason(inData ? "pread" : "lseek or pread", errno));
    return std::size_t(got);
}

std::size_t FileSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    return ReadFile(offset, destination, count, Destination::AsItIs);
}

std::size_t FileSource::ReadIntoZeroedAt(std::uint64_t offset, void* destination, std::size_t count) {
    return ReadFile(offset, destination, count, Destination::Zeroed);
}

std::uint64_t FileSource::DataFrom(std::uint64_t offset) {
    if (heldSource_ || (std::int64_t(offset) >= data_.start && std::int64_t(offset) < data_.end))
        return offset;
    const DataExtent found = DataExtentAt(descriptor_.Get(), offset, size_);
    if (found.start < 0)
        throw EReadError(messages::kStreamRead, SystemCallReason("lseek", errno));
    data_ = found;
    return std::uint64_t(found.start);
}

void FileSource::ConfirmUnchanged() const {
    if (heldSource_)
        return;  // the bytes are all held: one state of the file
    struct stat now {};
    if (::fstat(descriptor_.Get(), &now) != 0)
        throw EReadError(messages::kStreamRead, SystemCallReason("fstat", errno));
    if (now.st_size != opened_.st_size || !SameTime(now.st_mtim, opened_.st_mtim) ||
        !SameTime(now.st_ctim, opened_.st_ctim))
        throw EReadError(messages::kStreamRead, "the file changed while it was read");
}

std::size_t StreamSource::Take(void* destination, std::size_t count) {
    if (ended_ || count == 0)
        return 0;
    const ssize_t got = ReadAll(descriptor_, destination, count);
    if (got < 0)
        throw EReadError(messages::kStreamRead, SystemCallReason("read", errno));
    taken_ += std::uint64_t(got);
    ended_ = std::size_t(got) < count;
    return std::size_t(got);
}

std::size_t StreamSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset < taken_)
        throw std::logic_error("a stream is read in order: " + std::to_string(offset) + " is behind " +
                               std::to_string(taken_));
    // The bytes up to offset go by without being kept.
    std::uint8_t passed[65536];
    while (taken_ < offset && !ended_)
        Take(passed, std::size_t(std::min<std::uint64_t>(offset - taken_, sizeof passed)));
    return taken_ == offset ? Take(destination, count) : 0;
}

}  // namespace korvanix
