/*
 * Compares files by what StatusOf reports of them, not by how their paths are spelled.
 * CountDistinctFiles asks IdentityOf for each path and keys its set on device and inode alone,
 * leaving the look aside.
 */
#include "app/cli/FileIdentity.h"

#include <sys/stat.h>
#include <cstdlib>
#include <set>
#include <utility>

namespace korvanix::cli {

namespace {

// For tests: paths under this folder are seen as through another view of
// it, with another device.
const char* OtherViewForTests() {
    static const char* const folder = std::getenv("KORVANIX_TEST_OTHER_VIEW");
    return folder;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const std::optional<struct stat> status = path.empty() ? std::nullopt : StatusOf(path);
    if (!status)
        return std::nullopt;
    dev_t device = status->st_dev;
    // The added slash keeps a sibling apart: with the view /tmp/a, the path /tmp/ab/x does not
    // match. Inverting all bits gives a device that differs from the real one.
    if (const char* view = OtherViewForTests(); view && path.starts_with(std::string(view) + "/"))
        device = ~device;
    return FileIdentity{device, status->st_ino, LookOf(*status)};
}

std::size_t CountDistinctFiles(const std::vector<std::string>& paths) {
    std::set<std::pair<dev_t, ino_t>> seen;
    std::size_t count = 0;
    for (const std::string& path : paths) {
        const std::optional<FileIdentity> identity = IdentityOf(path);
        // A path without a file is counted before the set is touched: two missing paths give 2,
        // one file named twice gives 1.
        if (!identity || seen.emplace(identity->device, identity->inode).second)
            ++count;
    }
    return count;
}

}  // namespace korvanix::cli
