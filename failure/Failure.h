// Failure kinds raised by the file layer, loading, converting and saving.
// Each carries the exact message text that the user is shown and, apart from
// it, a short reason for developers ("width is 0") that no error box shows.
// Only the places where the window or the converter hand a failure on to the
// one reporter catch them (see DescribeFailure.h).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

#include "failure/Messages.h"

namespace korvanix {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}
    // The text the user is shown (what() gives the same).
    std::string Message() const { return what(); }
    // Why the operation was refused, for developers; may be empty.
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

#define KORVANIX_EXCEPTION_KIND(Name)                                                                                 \
    class Name : public Exception {                                                                                   \
    public:                                                                                                           \
        explicit Name(const std::string& message, std::string reason = {}) : Exception(message, std::move(reason)) {} \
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

// A failed system call: the message is the system's text for the error, the
// reason names the call; Error() keeps the error number for callers that
// decide by it (a name already taken, a missing folder).
class EOSError : public Exception {
public:
    EOSError(const std::string& message, int error, std::string reason = {})
        : Exception(message, std::move(reason)), error_(error) {}
    int Error() const { return error_; }

private:
    int error_;
};

}  // namespace korvanix
