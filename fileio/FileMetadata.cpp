#include "fileio/FileMetadata.h"

#include <linux/limits.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cstring>
#include <vector>

namespace korvanix {

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// The names of the file's extended attributes, each ending in a zero byte.
std::vector<char> AttributeNames(const std::string& path) {
    const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
    if (size <= 0 || size > XATTR_LIST_MAX)
        return {};
    std::vector<char> names(static_cast<std::size_t>(size));
    const ssize_t got = ::listxattr(path.c_str(), names.data(), names.size());
    if (got <= 0)
        return {};
    names.resize(std::size_t(got));
    return names;
}

void CopyAttribute(const std::string& source, const char* name, int descriptor) {
    const ssize_t size = ::getxattr(source.c_str(), name, nullptr, 0);
    if (size < 0 || size > XATTR_SIZE_MAX)
        return;
    std::vector<char> value(static_cast<std::size_t>(size));
    const ssize_t got = ::getxattr(source.c_str(), name, value.data(), value.size());
    if (got >= 0)
        ::fsetxattr(descriptor, name, value.data(), std::size_t(got), 0);
}

// Copies every attribute the process may read and set; the access list a new
// file may have inherited from its folder goes when the source has none.
void CopyExtendedAttributes(const std::string& source, int descriptor) {
    const std::vector<char> names = AttributeNames(source);
    bool hasAccessList = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        hasAccessList = hasAccessList || std::strcmp(name, kAccessList) == 0;
        CopyAttribute(source, name, descriptor);
    }
    if (!hasAccessList)
        ::fremovexattr(descriptor, kAccessList);
}

}  // namespace

void CarryOverMetadata(const std::string& source, const struct stat& sourceStatus, int descriptor) {
    // Without the right to give the file away, at least its group.
    if (::fchown(descriptor, sourceStatus.st_uid, sourceStatus.st_gid) != 0 &&
        ::fchown(descriptor, uid_t(-1), sourceStatus.st_gid) != 0) {
        // The new file keeps the writer's own owner and group.
    }
    CopyExtendedAttributes(source, descriptor);
    // Last, since a change of owner clears the set-user and set-group bits.
    ::fchmod(descriptor, sourceStatus.st_mode & 07777);
}

}  // namespace korvanix
