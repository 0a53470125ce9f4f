/*
 * Opens a file first and judges it afterwards by its descriptor, so that the file checked is the
 * file handed out. Failures go through Refuse, which picks the exception by the access asked for.
 * ReadRegularFileStart uses the same opening but turns the exceptions into an empty string.
 */
#include "fileio/OpenRegularFile.h"

#include <fcntl.h>
#include <cerrno>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/FileFailures.h"
#include "fileio/ReadWrite.h"

namespace korvanix {

namespace {

[[noreturn]] void Refuse(const std::string& path, Access access, int error, std::string reason) {
    if (access == Access::Read)
        RaiseCannotOpen(path, error, std::move(reason));
    RaiseCannotCreate(path, error, std::move(reason));
}

}  // namespace

OpenedFile OpenRegularFile(const std::string& path, Access access, Links links) {
    // O_NONBLOCK keeps open from waiting for a pipe's other end. Without O_CREAT or O_TRUNC, a
    // missing file is an error and an existing one keeps its bytes.
    int flags = (access == Access::Read ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == Links::DoNotFollow)
        flags |= O_NOFOLLOW;
    int descriptor = -1;
    do {
        descriptor = ::open(path.c_str(), flags);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        // Copied at once, since building the reason may change errno.
        const int error = errno;
        Refuse(path, access, error, SystemCallReason("open", error));
    }
    OpenedFile file;
    file.descriptor = FileDescriptor(descriptor);
    if (::fstat(descriptor, &file.status) != 0) {
        const int error = errno;
        Refuse(path, access, error, SystemCallReason("fstat", error));
    }
    if (S_ISDIR(file.status.st_mode))
        Refuse(path, access, EISDIR, "the path names a folder");
    if (!S_ISREG(file.status.st_mode))
        Refuse(path, access, 0, "the path names a device, pipe or socket");
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::string ReadRegularFileStart(const std::string& path, std::size_t limit) {
    try {
        const OpenedFile file = OpenRegularFile(path, Access::Read);
        // With limit 16 and a 5-byte file, 16 bytes are allocated and the result is cut to 5.
        std::string content(limit, '\0');
        content.resize(ReadAll(file.descriptor.Get(), content.data(), limit));
        return content;
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace korvanix
