// Whole reads and writes: the system may move fewer bytes than asked for, or
// be interrupted by a signal; these go on until done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sys/types.h>

namespace korvanix {

// Reads up to count bytes from the descriptor's position; fewer only at the
// end of the file. Returns -1 with errno set when a read fails.
ssize_t ReadAll(int descriptor, void* destination, std::size_t count);

// The same from offset, leaving the position alone.
ssize_t ReadAllAt(int descriptor, std::uint64_t offset, void* destination, std::size_t count);

// Passes over up to count bytes at the descriptor's position, keeping none:
// a pipe's are moved to /dev/null without being copied, any other
// descriptor's are read and dropped. Fewer only at the end; -1 with errno
// set when a call fails.
ssize_t SkipAll(int descriptor, std::uint64_t count);

// Writes all size bytes at the descriptor's position; false with errno set
// when a write fails or writes nothing.
bool WriteAll(int descriptor, const void* data, std::size_t size);

// The same from offset, leaving the position alone.
bool WriteAllAt(int descriptor, std::uint64_t offset, const void* data, std::size_t size);

}  // namespace korvanix
