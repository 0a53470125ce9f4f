/*
 * Keeps one owner for each descriptor, with -1 meaning none. Release drops the result of close,
 * whereas Close reports it; both clear the member first, so the destructor cannot close the same
 * number twice.
 */
#include "fileio/FileDescriptor.h"

#include <unistd.h>
#include <cerrno>

#include "failure/Failure.h"

namespace korvanix {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor it is meant to keep.
    if (this != &other) {
        Release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    Release();
}

void FileDescriptor::Release() noexcept {
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
}

void FileDescriptor::Close() {
    if (descriptor_ < 0)
        return;
    // Linux frees the descriptor even when close fails, so it is never retried.
    if (::close(std::exchange(descriptor_, -1)) != 0) {
        // errno is saved at once, since building the message strings may change it.
        const int error = errno;
        throw EWriteError(messages::kStreamWrite, SystemCallReason("close", error), error);
    }
}

}  // namespace korvanix
