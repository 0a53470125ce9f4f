#include "fileio/EntryRename.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileio/FileDescriptor.h"
#include "fileio/FileFailures.h"

namespace korvanix {
namespace {

// Claims the name with an empty entry of the same kind, which the system may
// replace: a folder may take the place of an empty folder, a file that of a
// file. Whoever made the name first keeps it.
void ClaimName(const std::string& from, const std::string& to) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0)
        throw SystemFailure("lstat", errno);
    if (S_ISDIR(status.st_mode)) {
        if (::mkdir(to.c_str(), 0700) != 0)
            throw SystemFailure("mkdir", errno);
        return;
    }
    FileDescriptor claimed(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!claimed.IsOpen())
        throw SystemFailure("open", errno);
}

void ReleaseName(const std::string& to, const std::string& from) {
    struct stat status {};
    if (::lstat(from.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        ::rmdir(to.c_str());
    else
        ::unlink(to.c_str());
}

}  // namespace

void RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        throw SystemFailure("renameat2", errno);
    ClaimName(from, to);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ReleaseName(to, from);
        throw SystemFailure("rename", error);
    }
}

}  // namespace korvanix
