// Where the bitmap reader takes its bytes from: an open file or a block of
// memory. Both give the total length up front and read in order, or at a
// given position without moving the reading position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileio/SteadyFile.h"

namespace korvanix {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to count bytes into destination; fewer only at the end of the
    // data. Raises EReadError when the system fails the read.
    virtual std::size_t Read(void* destination, std::size_t count) = 0;
    // Reads up to count bytes from offset; the same rules as Read.
    virtual std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) = 0;
    // Called once all is read: raises EReadError "Stream read error" when the
    // bytes may not be one state of their source.
    virtual void ConfirmUnchanged() const {}
};

class MemorySource final : public ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    std::size_t Read(void* destination, std::size_t count) override;
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Opens the file for reading; raises EFOpenError "Cannot open file ..." when
// it cannot be opened (a folder cannot, nor a pipe or device). A file whose
// size reads as 0, as many under /proc and /sys, is read whole to learn what
// it holds. Closes it when destroyed.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path);

    std::uint64_t Size() const override { return size_; }
    std::size_t Read(void* destination, std::size_t count) override;
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;
    // Raises EReadError when another program may have written the file
    // while it was read (see SteadyFile).
    void ConfirmUnchanged() const override;

private:
    void HoldWholeFile();

    SteadyFile file_;
    std::uint64_t size_ = 0;
    std::vector<std::uint8_t> held_;            // the bytes of a file without a size
    std::unique_ptr<MemorySource> heldSource_;  // reads them
};

// For tests: a function run right after FileSource opens a file, with its
// path, standing for another program writing the file while it is read.
void SetAfterOpenHookForTests(void (*hook)(const std::string& path));

}  // namespace korvanix
