#include "fileio/FolderHandle.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <memory>

namespace korvanix {

FileDescriptor OpenFolderHandle(const std::string& path) {
    return FileDescriptor(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

std::string DescriptorPath(const FileDescriptor& descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor.Get());
}

std::string CurrentFolderPath() {
    const std::unique_ptr<char, decltype(&std::free)> path(::getcwd(nullptr, 0), &std::free);
    // A folder no longer reachable from the root is given as "(unreachable)...".
    if (!path || path.get()[0] != '/')
        return {};
    return path.get();
}

}  // namespace korvanix
