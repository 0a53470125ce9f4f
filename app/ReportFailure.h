// The application's one failure handler: shows the message of a failure that
// escaped an event handler, a window's first showing or a step of the event
// loop, and returns so that the program goes on.
#pragma once

#include <exception>

#include <QString>

namespace korvanix {

// Releases any mouse grab and open popup, then shows the failure's message
// (with a full stop added where the text ends in a letter or digit) in a
// modal stop box titled with the application title; returns when it closes.
void ReportFailure(const std::exception_ptr& failure);
void ReportFailure(const QString& message);

}  // namespace korvanix
