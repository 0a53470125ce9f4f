/*
 * Serves bitmap bytes from memory, a file or a stream through one offset-based read, with a
 * sequential read layered on top. A file that reports a size is read through its descriptor,
 * remembering the data extent found last so that later reads inside it need no new lookup. One
 * that reports none is first copied whole into memory and served from there. A stream can only
 * move forward, so its reads must come in rising order of offset.
 */
#include "convert/bitmap/ByteSource.h"

#include <fcntl.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/FileFailures.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"

namespace korvanix {

// Advances by what was got, not by what was asked. ReadAt leaves this position alone, so on a
// stream a Read after a ReadAt further on raises std::logic_error.
std::size_t ByteSource::Read(void* destination, std::size_t count) {
    const std::size_t got = ReadAt(position_, destination, count);
    position_ += got;
    return got;
}

void CheckPixelRead(const ByteSource& source, std::uint64_t offset, std::size_t got, std::size_t count) {
    // Tests whether a size is known, not its value: a known size of 0 counts too.
    if (got != count && source.Size())
        throw EReadError(messages::kStreamRead, "pixel data cut short: " + std::to_string(got) + " of " +
                                                    std::to_string(count) + " bytes at " + std::to_string(offset));
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset >= size_)
        return 0;
    // The check above keeps this subtraction from wrapping: with 100 bytes held, 20 asked at
    // offset 90 give 10.
    const std::size_t taken = std::min<std::size_t>(count, size_ - std::size_t(offset));
    if (taken != 0)
        std::memcpy(destination, data_ + offset, taken);
    return taken;
}

std::size_t MemorySource::ReadIntoZeroedAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset >= size_)
        return 0;
    const std::size_t taken = std::min<std::size_t>(count, size_ - std::size_t(offset));
    constexpr std::size_t kPage = 4096;
    static const std::uint8_t zeros[kPage] = {};
    auto* out = static_cast<std::uint8_t*>(destination);
    // Compares piecewise from offset: 10000 bytes go as 4096, 4096 and 1808, and a piece is
    // skipped only when wholly zero. Skipped bytes still count in the result.
    for (std::size_t at = 0; at < taken; at += kPage) {
        const std::size_t length = std::min(kPage, taken - at);
        const std::uint8_t* from = data_ + offset + at;
        if (std::memcmp(from, zeros, length) != 0)
            std::memcpy(out + at, from, length);
    }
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
        // Checked after each chunk, so an endless file stops here; exactly 64 MiB still passes.
        if (held_.size() > kMostUnsizedBytes)
            throw EReadError(messages::kStreamRead, "a file without a size holds more than 64 MiB");
        if (got < sizeof chunk)
            break;
    }
    size_ = held_.size();
    // Keeps a bare pointer into held_, which must not change from here on.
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
    // A read starting inside the known extent but running past its end gets no new lookup: with
    // data at 0 to 8192, 400 bytes at 8000 go straight to the hole-skipping read.
    if (!within() && offset < size_)
        DataFrom(offset);
    return within() ? file_.ReadAt(offset, destination, count)
                    : file_.ReadAtSkippingHoles(offset, destination, count, size_, destinationIs);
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
    data_ = file_.DataAt(offset, size_);
    return std::uint64_t(data_.start);
}

void FileSource::ConfirmUnchanged() const {
    if (heldSource_)
        return;  // the bytes are all held: one state of the file
    file_.ConfirmUnchanged();
}

std::size_t StreamSource::Take(void* destination, std::size_t count) {
    if (ended_ || count == 0)
        return 0;
    const std::size_t got = ReadAll(descriptor_, destination, count);
    taken_ += std::uint64_t(got);
    // A short read marks the end for good, so a terminal is not asked for more input afterwards.
    ended_ = got < count;
    return got;
}

std::size_t StreamSource::ReadAt(std::uint64_t offset, void* destination, std::size_t count) {
    if (offset < taken_)
        throw std::logic_error("a stream is read in order: " + std::to_string(offset) + " is behind " +
                               std::to_string(taken_));
    // The bytes up to offset go by without being kept.
    if (taken_ < offset && !ended_) {
        // With 54 bytes taken and offset 1078, 1024 are skipped; if only 1000 come, the stream has
        // ended and the read gives 0.
        taken_ += SkipAll(descriptor_, offset - taken_);
        ended_ = taken_ < offset;
    }
    return taken_ == offset ? Take(destination, count) : 0;
}

}  // namespace korvanix
