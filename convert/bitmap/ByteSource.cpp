#include "convert/bitmap/ByteSource.h"

#include <algorithm>
#include <cstring>

#include "failure/Failure.h"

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

namespace {

// A file without a size is held in memory; one that holds more than this is
// no bitmap worth reading.
constexpr std::size_t kMostUnsizedBytes = 64u << 20;

void (*afterOpenHook)(const std::string&) = nullptr;

}  // namespace

void SetAfterOpenHookForTests(void (*hook)(const std::string& path)) {
    afterOpenHook = hook;
}

FileSource::FileSource(const std::string& path) : file_(path) {
    size_ = file_.Status().st_size > 0 ? std::uint64_t(file_.Status().st_size) : 0;
    if (afterOpenHook)
        afterOpenHook(path);
    if (size_ == 0)
        HoldWholeFile();
}

void FileSource::HoldWholeFile() {
    std::uint8_t chunk[16384];
    for (;;) {
        const std::size_t got = file_.Read(chunk, sizeof chunk);
        held_.insert(held_.end(), chunk, chunk + got);
        if (held_.size() > kMostUnsizedBytes)
            throw EReadError(messages::kStreamRead, "a file without a size holds more than 64 MiB");
        if (got < sizeof chunk)
            break;
    }
    size_ = held_.size();
    heldSource_ = std::make_unique<MemorySource>(held_.data(), held_.size());
}

std::size_t FileSource::Read(void* destination, std::size_t count) {
    if (heldSource_)
        return heldSource_->Read(destination, count);
    return file_.Read(destination, count);
}

std::size_t FileSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (heldSource_)
        return heldSource_->ReadAt(offset, destination, count);
    return file_.ReadAt(offset, destination, count);
}

void FileSource::ConfirmUnchanged() const {
    if (heldSource_)
        return;  // the bytes are all held: one state of the file
    file_.ConfirmUnchanged();
}

}  // namespace korvanix
