// Where the bitmap reader takes its bytes from: an open file or a block of
// memory. Both give the total length up front and read in order, or at a
// given position without moving the reading position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
// it cannot be opened (a folder cannot). Closes it when destroyed.
class FileSource final : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::size_t Read(void* destination, std::size_t count) override;
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count) override;

private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace korvanix
