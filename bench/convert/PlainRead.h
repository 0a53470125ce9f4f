// The baseline the loader is measured against: one plain read of a whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace korvanix::bench {

struct FileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

// Opens the file, allocates a fresh buffer of its size (not zero-filled) and
// reads the file into it with read(2).
FileBytes ReadWholeFile(const std::filesystem::path& path);

// Reads the file into a buffer the caller keeps; returns the bytes read.
std::size_t ReadFileInto(const std::filesystem::path& path, std::uint8_t* buffer, std::size_t capacity);

}  // namespace korvanix::bench
