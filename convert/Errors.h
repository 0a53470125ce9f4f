// Failure kinds raised by loading, converting and saving. Each carries the
// exact message text that the user is shown; only the application's failure
// handler (and the headless converter's per-file report) catches them.
#pragma once

#include <stdexcept>
#include <string>

namespace korvanix {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

#define KORVANIX_EXCEPTION_KIND(Name)                                        \
    class Name : public Exception {                                          \
    public:                                                                  \
        explicit Name(const std::string& message) : Exception(message) {}    \
    };

KORVANIX_EXCEPTION_KIND(EInvalidGraphic)
KORVANIX_EXCEPTION_KIND(EFOpenError)
KORVANIX_EXCEPTION_KIND(EFCreateError)
KORVANIX_EXCEPTION_KIND(EReadError)
KORVANIX_EXCEPTION_KIND(EWriteError)
KORVANIX_EXCEPTION_KIND(EOSError)
KORVANIX_EXCEPTION_KIND(EOutOfResources)
KORVANIX_EXCEPTION_KIND(EOutOfMemory)
KORVANIX_EXCEPTION_KIND(EInvalidOperation)

#undef KORVANIX_EXCEPTION_KIND

// Message catalogue: fixed texts of the platform's failures.
namespace messages {
inline constexpr const char* kBitmapNotValid = "Bitmap image is not valid";
inline constexpr const char* kIconNotValid = "Icon image is not valid";
inline constexpr const char* kStreamRead = "Stream read error";
inline constexpr const char* kStreamWrite = "Stream write error";
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kOutOfResources = "Out of system resources";
inline constexpr const char* kCanvasNoDrawing = "Canvas does not allow drawing";
}  // namespace messages

// The text a failure box shows: a full stop is appended when the text is not
// empty and its last character has a code above that of ".".
std::string WithFullStop(const std::string& text);

}  // namespace korvanix
