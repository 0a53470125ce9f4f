// The converter's one way of telling a failure, for a batch and the standard
// streams alike.
#pragma once

#include <exception>

#include "app/cli/ConversionPlan.h"

namespace korvanix::cli {

// Writes "korvanix-convert: BITMAP: MESSAGE." to standard error whole (a
// line the file size limit would cut is left out), with the full stop rule applied and, when verbose, the reason on
// the next line indented by two spaces ("  reason: width is 0"). The bitmap,
// and each path of the conversion that the message names, are shell quoted
// when they hold control characters or bytes that are not UTF-8. Safe to
// call from several threads.
void ReportFailure(const Conversion& conversion, const std::exception_ptr& failure, bool verbose);

// The same for a conversion refused before it started: its refusal's text.
void ReportRefusal(const Conversion& conversion);

}  // namespace korvanix::cli
