/*
 * Turns an error number into a typed exception that keeps the number, so that callers can decide
 * by it.
 */
#include "fileio/FileFailures.h"

#include "failure/Failure.h"
#include "fileio/AbsolutePath.h"

namespace korvanix {

namespace {

std::string Why(int error) {
    return error != 0 ? SystemErrorText(error) : messages::kNotRegularFile;
}

}  // namespace

// Returned, not thrown, so a caller can throw it at once or store it for later, as the folder copy
// does when reading a folder fails.
EOSError SystemFailure(const char* call, int error) {
    return EOSError(SystemErrorText(error), error, SystemCallReason(call, error));
}

void RaiseCannotOpen(const std::string& path, int error, std::string reason) {
    throw EFOpenError(CannotOpenFileMessage(AbsolutePath(path), Why(error)), std::move(reason), error);
}

void RaiseCannotCreate(const std::string& path, int error, std::string reason) {
    throw EFCreateError(CannotCreateFileMessage(AbsolutePath(path), Why(error)), std::move(reason), error);
}

}  // namespace korvanix
