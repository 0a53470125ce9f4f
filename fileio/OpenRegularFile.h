// Opening a file that must be a regular file, without ever waiting on a pipe,
// device or stalled special file.
#pragma once

#include <string>
#include <sys/stat.h>

#include "fileio/FileDescriptor.h"

namespace korvanix {

enum class Links { Follow, DoNotFollow };

struct OpenedFile {
    FileDescriptor descriptor;  // closed when the file was refused
    struct stat status {};
    int error = 0;                     // errno of the failed call, or EISDIR for a folder
    bool notRegular = false;           // a device, pipe, socket (or a link not followed)
    const char* failedCall = nullptr;  // "open" or "fstat" when error is set
};

// Opens path with flags (O_RDONLY or O_WRONLY, plus any others) without
// blocking, refuses a folder and anything but a regular file, then makes the
// descriptor blocking again. On failure the descriptor is closed and error
// or notRegular says why; a link not followed fails the open with ELOOP.
OpenedFile OpenRegularFile(const char* path, int flags, Links links = Links::Follow);

// Up to limit bytes from the start of the regular file at path, opened as
// above; empty when it cannot be opened or read.
std::string ReadRegularFileStart(const std::string& path, std::size_t limit);

}  // namespace korvanix
