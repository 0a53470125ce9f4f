// Failure kinds raised by the file layer, loading, converting and saving.
// Each carries the exact message text that the user is shown and, apart from
// it, a short reason for developers ("width is 0") that no error box shows,
// and the system's error number where a system call failed. Only the places
// where the window or the converter hand a failure on to the one reporter
// catch them (see DescribeFailure.h).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "failure/Messages.h"

namespace korvanix {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::string reason = {}, int error = 0)
        : std::runtime_error(message), reason_(std::move(reason)), error_(error) {}
    // The text the user is shown (what() gives the same).
    std::string Message() const { return what(); }
    // Why the operation was refused, for developers; may be empty.
    const std::string& Reason() const { return reason_; }
    // The error number of the failed system call, for callers that decide by
    // it (a name already taken, a folder that refuses new files); 0 when no
    // system call failed.
    int Error() const { return error_; }

private:
    std::string reason_;
    int error_;
};

#define KORVANIX_EXCEPTION_KIND(Name)                                                     \
    class Name : public Exception {                                                       \
    public:                                                                               \
        explicit Name(const std::string& message, std::string reason = {}, int error = 0) \
            : Exception(message, std::move(reason), error) {}                             \
    };

KORVANIX_EXCEPTION_KIND(EInvalidGraphic)
KORVANIX_EXCEPTION_KIND(EFOpenError)
KORVANIX_EXCEPTION_KIND(EFCreateError)
KORVANIX_EXCEPTION_KIND(EReadError)
KORVANIX_EXCEPTION_KIND(EWriteError)
KORVANIX_EXCEPTION_KIND(EOutOfResources)
KORVANIX_EXCEPTION_KIND(EOutOfMemory)
KORVANIX_EXCEPTION_KIND(EInvalidOperation)

#undef KORVANIX_EXCEPTION_KIND

// A failed system call that is none of the above: the message is the
// system's text for the error, the reason names the call.
class EOSError : public Exception {
public:
    EOSError(const std::string& message, int error, std::string reason = {})
        : Exception(message, std::move(reason), error) {}
};

}  // namespace korvanix
