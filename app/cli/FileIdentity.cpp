#include "app/cli/FileIdentity.h"

#include <set>
#include <utility>

#include "fileio/FolderEntries.h"

namespace korvanix::cli {

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const EntryIdentity identity = PathIdentity(path);
    if (!identity.known)
        return std::nullopt;
    return FileIdentity{static_cast<dev_t>(identity.device), static_cast<ino_t>(identity.inode)};
}

std::size_t CountDistinctFiles(const std::vector<std::string>& paths) {
    std::set<std::pair<dev_t, ino_t>> seen;
    std::size_t count = 0;
    for (const std::string& path : paths) {
        const std::optional<FileIdentity> identity = IdentityOf(path);
        if (!identity || seen.emplace(identity->device, identity->inode).second)
            ++count;
    }
    return count;
}

}  // namespace korvanix::cli
