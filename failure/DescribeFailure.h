// The one rule that turns any failure into what the user is told and what a
// developer is told: the window's failure box and the converter's failure
// line are thin adapters over it.
#pragma once

#include <exception>
#include <string>

namespace korvanix {

struct FailureDescription {
    std::string message;  // the text the user sees, without the full stop
    std::string reason;   // why, for developers; never shown in a box
};

// Our own failures keep their text and reason; running out of memory says
// "Out of memory"; any other standard failure says its own text, and anything
// else "Unknown failure".
FailureDescription DescribeFailure(const std::exception_ptr& failure);

// The text as a failure is shown: a full stop is appended when the text is
// not empty and its last character has a code above that of ".".
std::string WithFullStop(const std::string& text);

// Whether text is one that loading, converting or saving may raise: a fixed
// text of the catalogue, or a "Cannot open file" / "Cannot create file" text.
bool IsCatalogueMessage(const std::string& text);

}  // namespace korvanix
