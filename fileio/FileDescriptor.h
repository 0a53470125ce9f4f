// An open file descriptor that is closed when its owner goes.
#pragma once

#include <utility>

namespace korvanix {

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    bool IsOpen() const { return descriptor_ >= 0; }
    int Get() const { return descriptor_; }

    // Closes now; false when the system reports that written data may be
    // lost (the one close whose result matters), errno set.
    bool Close();

private:
    int descriptor_ = -1;
};

}  // namespace korvanix
