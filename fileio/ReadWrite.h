// Whole reads and writes: the system may move fewer bytes than asked for, or
// be interrupted by a signal; these go on until done.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvanix {

// Reads up to count bytes from the descriptor's position; fewer only at the
// end of the file. Raises EReadError "Stream read error" when a read fails.
std::size_t ReadAll(int descriptor, void* destination, std::size_t count);

// The same from offset, leaving the position alone.
std::size_t ReadAllAt(int descriptor, std::uint64_t offset, void* destination, std::size_t count);

// Writes all size bytes at the descriptor's position. Raises EWriteError
// "Stream write error" when a write fails or takes nothing (ENOSPC then).
void WriteAll(int descriptor, const void* data, std::size_t size);

// WriteAll for bytes that must arrive whole: where the descriptor is a
// regular file, a write that the file size limit would cut short is refused
// (EFBIG) before any byte is written.
void WriteWhole(int descriptor, const void* data, std::size_t size);

// Whether a file may reach end bytes under the process's file size limit.
bool FitsFileSizeLimit(std::uint64_t end);

// The same as WriteAll from offset, leaving the position alone.
void WriteAllAt(int descriptor, std::uint64_t offset, const void* data, std::size_t size);

}  // namespace korvanix
