// Where a file holds data and where it has holes: ranges the file system
// stores nothing for, which read as zeros. Reading them costs no disk and
// no copy; skipping them makes the cost of a sparse file follow the data
// present, not its apparent size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvanix {

// The data at or after offset of a file of size bytes: [start, end), found
// with lseek SEEK_DATA and SEEK_HOLE. Empty (start == end) when only a hole
// follows: start is then the file's end, size or less when the file has been
// cut short since. A file system that tells no holes apart gives
// [offset, size). Moves the descriptor's position. Raises EReadError
// "Stream read error" when the system cannot tell.
struct DataExtent {
    std::int64_t start = 0;
    std::int64_t end = 0;
};
DataExtent DataExtentAt(int descriptor, std::uint64_t offset, std::uint64_t size);

// Reads up to count bytes from offset as ReadAllAt does, but reads only the
// data: the holes in the range are zeros, written into destination unless
// it is zeroed already. Fewer bytes only at the end of the file. Raises
// EReadError "Stream read error" when a call fails.
enum class Destination { AsItIs, Zeroed };
std::size_t ReadAllAtSkippingHoles(int descriptor, std::uint64_t offset, void* destination, std::size_t count,
                                   std::uint64_t size, Destination destinationIs);

}  // namespace korvanix
