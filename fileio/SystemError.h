// Texts of operating-system failures as the messages show them.
#pragma once

#include <string>

#include "failure/Failure.h"

namespace korvanix {

// The system's description of an error number with trailing spaces, control
// characters and full stops removed.
std::string SystemErrorText(int error);

// A developer's reason for a failed system call: "open failed: errno 2".
std::string SystemCallReason(const char* call, int error);

// The failure of a system call: the system's text, the call named in the
// reason, the error number kept.
EOSError SystemFailure(const char* call, int error);

// The path made absolute against the current directory, "." and ".." folded.
std::string AbsolutePath(const std::string& path);

// "Cannot open file "%s". %s" and "Cannot create file "%s". %s".
std::string CannotOpenFileMessage(const std::string& path, int error);
std::string CannotOpenFileMessage(const std::string& path, const std::string& reason);
std::string CannotCreateFileMessage(const std::string& path, int error);
std::string CannotCreateFileMessage(const std::string& path, const std::string& reason);

}  // namespace korvanix
