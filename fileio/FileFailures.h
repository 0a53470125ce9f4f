// The failures that name a file: "Cannot open file "%s". %s" and "Cannot
// create file "%s". %s", the path made absolute, with the system's error
// number, or 0 for a path that names no regular file.
#pragma once

#include <string>

#include "failure/Failure.h"

namespace korvanix {

// The failure of a system call: the system's text, the call named in the
// reason, the error number kept.
EOSError SystemFailure(const char* call, int error);

// Raises EFOpenError for path: the system's text for error, or "Not a
// regular file" when error is 0.
[[noreturn]] void RaiseCannotOpen(const std::string& path, int error, std::string reason);

// Raises EFCreateError for path, the same way.
[[noreturn]] void RaiseCannotCreate(const std::string& path, int error, std::string reason);

}  // namespace korvanix
