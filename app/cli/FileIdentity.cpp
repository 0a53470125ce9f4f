/*
 * Identifies files by device and inode through stat, so that two paths or links to one file count
 * as one.
 */
#include "FileIdentity.h"

#include <set>
#include <utility>
#include <sys/stat.h>

namespace korvanix::cli {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::size_t CountDistinctFiles(const std::vector<std::string>& paths) {
    std::set<std::pair<dev_t, ino_t>> seen;
    std::size_t count = 0;
    for (const std::string& path : paths) {
        const std::optional<FileIdentity> identity = IdentityOf(path);
        // A failed stat skips the set and counts each time: {a, a, missing, missing} gives 3 when
        // a exists.
        if (!identity || seen.emplace(identity->device, identity->inode).second)
            ++count;
    }
    return count;
}

}  // namespace korvanix::cli
