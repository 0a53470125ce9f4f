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

    // Closes a file that was written: raises EWriteError "Stream write
    // error" when the system reports that written data may be lost.
    void Close();

private:
    // Closes without asking how; for a file only read, or given up.
    void Release() noexcept;

    int descriptor_ = -1;
};

}  // namespace korvanix
