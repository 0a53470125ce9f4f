// The text the user is shown for a failure caught at the edge of a handler.
#pragma once

#include <exception>

#include <QString>

#include "convert/Errors.h"

namespace korvanix {

// Text shown for a failure that carries no message of its own.
inline constexpr const char* kUnknownFailure = messages::kUnknownFailure;

// The failure's own message text; "Out of memory" for memory that could not
// be had, whatever the library's text for it.
QString FailureMessage(const std::exception& failure);
// The same for a caught failure of any type: kUnknownFailure when it is no
// standard exception.
QString FailureMessage(const std::exception_ptr& failure);

}  // namespace korvanix
