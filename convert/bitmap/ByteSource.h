// Where a bitmap's bytes come from: an open file, a block of memory or a
// stream such as standard input. A file and a block know their length up
// front and may be read anywhere; a stream learns its end by reaching it
// and is read once, in order, the bytes between two reads passed over as
// they go by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fileio/FileDescriptor.h"
#include "fileio/FileHoles.h"
#include "fileio/SteadyFile.h"

namespace korvanix {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The length, when known before reading; none for a stream.
    virtual std::optional<std::uint64_t> Size() const = 0;
    // Reads up to count bytes from offset into destination; fewer only at
    // the end of the data. Raises EReadError when the system fails the read.
    // A stream is read in order: offset is never below the end of the last
    // read (std::logic_error otherwise).
    virtual std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) = 0;
    // ReadAt into a destination that is all zeros already: bytes that the
    // source knows to be zeros (a file's holes) are not written.
    virtual std::size_t ReadIntoZeroedAt(std::uint64_t offset, void* destination, std::size_t count) {
        return ReadAt(offset, destination, count);
    }
    // The first offset at or after offset that may hold a byte other than 0:
    // offset itself but in a file's hole, whose end it gives (or the size,
    // for a hole that runs to the end).
    virtual std::uint64_t DataFrom(std::uint64_t offset) { return offset; }
    // Called once all is read: raises EReadError "Stream read error" when the
    // bytes may not be one state of their source.
    virtual void ConfirmUnchanged() const {}

    // Reads up to count bytes in order from where the last of these ended.
    std::size_t Read(void* destination, std::size_t count);
    // Where the next Read starts: the bytes read in order so far.
    std::uint64_t Position() const { return position_; }

private:
    std::uint64_t position_ = 0;
};

// A read of pixel data that gave got of count bytes at offset: fewer from a
// source of known size raise EReadError "Stream read error" (it changed
// while it was read); a stream has just ended.
void CheckPixelRead(const ByteSource& source, std::uint64_t offset, std::size_t got, std::size_t count);

class MemorySource final : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint64_t> Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;
    // Runs of zeros are not copied: zeroed storage stays untouched there.
    std::size_t ReadIntoZeroedAt(std::uint64_t offset, void* destination, std::size_t count) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Opens the file for reading; raises EFOpenError "Cannot open file ..." when
// it cannot be opened (a folder cannot, nor a pipe or device). A file whose
// size reads as 0, as many under /proc and /sys, is read whole to learn what
// it holds. Holes in the file are found and read as zeros without reading
// them. Closes it when destroyed.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path);

    std::optional<std::uint64_t> Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;
    std::size_t ReadIntoZeroedAt(std::uint64_t offset, void* destination, std::size_t count) override;
    std::uint64_t DataFrom(std::uint64_t offset) override;
    // Raises EReadError when another program may have written the file
    // while it was read (see SteadyFile).
    void ConfirmUnchanged() const override;

private:
    void HoldWholeFile();
    std::size_t ReadFile(std::uint64_t offset, void* destination, std::size_t count, Destination destinationIs);

    SteadyFile file_;
    std::uint64_t size_ = 0;
    DataExtent data_{};                         // the data extent found last; empty at first
    std::vector<std::uint8_t> held_;            // the bytes of a file without a size
    std::unique_ptr<MemorySource> heldSource_;  // reads them
};

// Standard input, or any descriptor read once in order (a pipe, a terminal,
// a socket); left open when destroyed.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(int descriptor) : descriptor_(descriptor) {}

    std::optional<std::uint64_t> Size() const override { return std::nullopt; }
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;
    // The bytes taken from the descriptor so far, passed over ones included.
    std::uint64_t Taken() const { return taken_; }

private:
    std::size_t Take(void* destination, std::size_t count);

    int descriptor_;
    std::uint64_t taken_ = 0;
    bool ended_ = false;
};

// For tests: a function run right after FileSource opens a file, with its
// path, standing for another program writing the file while it is read.
void SetAfterOpenHookForTests(void (*hook)(const std::string& path));

}  // namespace korvanix
