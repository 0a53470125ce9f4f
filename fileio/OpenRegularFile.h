// Opening a file that must be a regular file, without ever waiting on a pipe,
// device or stalled special file.
#pragma once

#include <sys/stat.h>
#include <string>

#include "fileio/FileDescriptor.h"

namespace korvanix {

enum class Links { Follow, DoNotFollow };

// Reading a file, or writing over one that is there.
enum class Access { Read, Write };

struct OpenedFile {
    FileDescriptor descriptor;
    struct stat status {};
};

// Opens path for reading or writing without blocking, refuses a folder and
// anything but a regular file, then makes the descriptor blocking again.
// Raises EFOpenError "Cannot open file ..." (reading) or EFCreateError
// "Cannot create file ..." (writing) when it cannot be opened: the error is
// the system's (EISDIR for a folder, ELOOP for a link not followed), or 0
// for a device, pipe or socket.
OpenedFile OpenRegularFile(const std::string& path, Access access, Links links = Links::Follow);

// Up to limit bytes from the start of the regular file at path, opened as
// above; empty when it cannot be opened or read.
std::string ReadRegularFileStart(const std::string& path, std::size_t limit);

}  // namespace korvanix
