// The text the window shows for a failure caught at the edge of a handler:
// the one failure rule's message, as a QString.
#pragma once

#include <exception>

#include <QString>

namespace korvanix {

QString FailureMessage(const std::exception_ptr& failure);

}  // namespace korvanix
