#include "fileio/OpenRegularFile.h"

#include <cerrno>
#include <fcntl.h>

#include "fileio/ReadWrite.h"

namespace korvanix {

OpenedFile OpenRegularFile(const char* path, int flags, Links links) {
    OpenedFile file;
    flags |= O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == Links::DoNotFollow)
        flags |= O_NOFOLLOW;
    int descriptor = -1;
    do {
        descriptor = ::open(path, flags);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        file.error = errno;
        file.failedCall = "open";
        return file;
    }
    file.descriptor = FileDescriptor(descriptor);
    if (::fstat(descriptor, &file.status) != 0) {
        file.error = errno;
        file.failedCall = "fstat";
    } else if (S_ISDIR(file.status.st_mode)) {
        file.error = EISDIR;
    } else if (!S_ISREG(file.status.st_mode)) {
        file.notRegular = true;
    }
    if (file.error != 0 || file.notRegular) {
        file.descriptor.Close();
        return file;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string ReadRegularFileStart(const std::string& path, std::size_t limit) {
    const OpenedFile file = OpenRegularFile(path.c_str(), O_RDONLY);
    if (!file.descriptor.IsOpen())
        return {};
    std::string content(limit, '\0');
    const ssize_t got = ReadAll(file.descriptor.Get(), content.data(), limit);
    content.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return content;
}

}  // namespace korvanix
