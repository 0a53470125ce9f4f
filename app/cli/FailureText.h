// What the converter says of a failure: the user's text and the developer's
// reason, whatever was thrown.
#pragma once

#include <exception>
#include <string>

namespace korvanix::cli {

struct FailureText {
    std::string message;
    std::string reason;
};

// Our own failures keep their text and reason; running out of memory says
// "Out of memory"; any other standard failure says its own text, and anything
// else "Unknown failure".
FailureText FailureTextOf(const std::exception_ptr& failure);

}  // namespace korvanix::cli
