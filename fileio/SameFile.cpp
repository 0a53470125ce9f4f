#include "fileio/SameFile.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <cstdint>
#include <optional>
#include <vector>

#include "failure/Failure.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"

namespace korvanix {

namespace {

// Enough to tell two bitmaps, or a bitmap and an icon, apart.
constexpr std::size_t kFirstBytes = 64 * 1024;

struct Seen {
    std::optional<long> generation;  // where the file system tells it
    std::vector<std::uint8_t> firstBytes;
};

Seen Look(const std::string& path) {
    const OpenedFile file = OpenRegularFile(path, Access::Read);
    Seen seen;
    long generation = 0;
    if (::ioctl(file.descriptor.Get(), FS_IOC_GETVERSION, &generation) == 0)
        seen.generation = generation;
    seen.firstBytes.resize(kFirstBytes);
    seen.firstBytes.resize(ReadAll(file.descriptor.Get(), seen.firstBytes.data(), kFirstBytes));
    return seen;
}

}  // namespace

std::optional<struct stat> StatusOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<FileLook> LookOf(const std::string& path) {
    const std::optional<struct stat> status = StatusOf(path);
    if (!status)
        return std::nullopt;
    return LookOf(*status);
}

FileLook LookOf(const struct stat& status) {
    return FileLook(status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_ctim.tv_sec,
                    status.st_ctim.tv_nsec);
}

bool SeenAsOneFile(const std::string& a, const std::string& b) {
    try {
        const Seen first = Look(a), second = Look(b);
        // Inodes of one file system made one after another have other
        // generations: two copies alike to the byte are told apart.
        if (first.generation && second.generation && *first.generation != *second.generation)
            return false;
        return first.firstBytes == second.firstBytes;
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace korvanix
