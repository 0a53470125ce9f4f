/*
 * Reads a sparse file by asking lseek where its data lies, so that holes cost no read.
 * ReadAllAtSkippingHoles goes through the range one extent at a time: DataExtentAt finds the next
 * data, the hole before it is zeroed or passed over, and ReadAllAt fetches the data. The size
 * given by the caller bounds both, even if the file has grown since.
 */
#include "fileio/FileHoles.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "failure/Failure.h"
#include "fileio/ReadWrite.h"

namespace korvanix {
namespace {

[[noreturn]] void SeekRefused() {
    // Saved first, as building the message may change errno.
    const int error = errno;
    throw EReadError(messages::kStreamRead, SystemCallReason("lseek", error), error);
}

}  // namespace

DataExtent DataExtentAt(int descriptor, std::uint64_t offset, std::uint64_t size) {
    const auto end = std::int64_t(size);
    if (std::int64_t(offset) >= end)
        return {end, end};
    const off_t start = ::lseek(descriptor, off_t(offset), SEEK_DATA);
    if (start < 0 && errno == ENXIO) {
        // Only a hole follows, up to the file's end now: it may have been
        // cut short since its size was taken.
        const off_t now = ::lseek(descriptor, 0, SEEK_END);
        if (now < 0)
            SeekRefused();
        const std::int64_t last = std::min<std::int64_t>(now, end);
        return {last, last};
    }
    if (start < 0 && errno == EINVAL)
        return {std::int64_t(offset), end};  // no holes told apart
    if (start < 0)
        SeekRefused();
    // The end of the file counts as a hole, so data running to the last byte still gets an answer.
    const off_t hole = ::lseek(descriptor, start, SEEK_HOLE);
    if (hole < 0)
        SeekRefused();
    return {std::min<std::int64_t>(start, end), std::min<std::int64_t>(hole, end)};
}

std::size_t ReadAllAtSkippingHoles(int descriptor, std::uint64_t offset, void* destination, std::size_t count,
                                   std::uint64_t size, Destination destinationIs) {
    auto* out = static_cast<std::uint8_t*>(destination);
    // An offset past size gives an empty range: offset 100, count 50 and size 80 make end 100, and
    // 0 is returned.
    const std::uint64_t end = std::min<std::uint64_t>(offset + count, std::max(size, offset));
    std::uint64_t at = offset;
    while (at < end) {
        const DataExtent data = DataExtentAt(descriptor, at, size);
        // Kept between at and end: with at 0, end 1000 and data from 4096, this is 1000 and the
        // whole range is hole.
        const std::uint64_t dataStart = std::max(at, std::min<std::uint64_t>(std::uint64_t(data.start), end));
        if (destinationIs == Destination::AsItIs && dataStart > at)
            std::memset(out + (at - offset), 0, dataStart - at);
        at = dataStart;
        if (at == end || data.start == data.end)
            break;  // the range, or the file, ends here
        const std::uint64_t dataEnd = std::min<std::uint64_t>(std::uint64_t(data.end), end);
        const std::size_t got = ReadAllAt(descriptor, at, out + (at - offset), std::size_t(dataEnd - at));
        at += got;
        if (at < dataEnd)
            break;  // the file ended early
    }
    // Holes passed over count as bytes read.
    return std::size_t(at - offset);
}

}  // namespace korvanix
