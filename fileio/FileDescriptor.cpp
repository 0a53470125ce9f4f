#include "fileio/FileDescriptor.h"

#include <unistd.h>

namespace korvanix {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    Close();
}

bool FileDescriptor::Close() {
    if (descriptor_ < 0)
        return true;
    // Linux frees the descriptor even when close fails, so it is never retried.
    return ::close(std::exchange(descriptor_, -1)) == 0;
}

}  // namespace korvanix
