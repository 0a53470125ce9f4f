// Failure kinds raised by loading, converting and saving. Each carries the
// exact message text that the user is shown and, apart from it, a short
// reason for developers ("width is 0") that no error box shows. Only the
// application's failure handler (and the headless converter's per-file
// report) catches them.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

#undef KORVANIX_EXCEPTION_KIND

// Message catalogue: the fixed texts of failures raised while loading,
// converting and saving.
namespace messages {
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kIconNotValid = "Icon image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kOutOfResources = "Out of system resources";
// For a failure of no known type.
inline constexpr const char* kUnknownFailure = "Unknown failure";
// The reason that ends "Cannot open file ..." and "Cannot create file ..."
// for a path that names a pipe, device or socket.
inline constexpr const char* kNotRegularFile = "Not a regular file";
}  // namespace messages

// Whether text is one that loading, converting or saving may raise: a fixed
// text of the catalogue, or a "Cannot open file" / "Cannot create file" text.
bool IsCatalogueMessage(const std::string& text);

// The text a failure box shows: a full stop is appended when the text is not
// empty and its last character has a code above that of ".".
std::string WithFullStop(const std::string& text);

}  // namespace korvanix
