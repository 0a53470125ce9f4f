// Converting a list of bitmaps to icon files, several at a time.
#pragma once

#include <cstddef>
#include <vector>

#include "app/cli/ConversionPlan.h"

namespace korvanix::cli {

// Loads, converts and saves each bitmap at size x size pixels on up to jobs
// threads (as many as the system lets it make, at least the calling one).
// Icons are put in place in groups: each thread writes a group's temporary
// files, makes them durable with one sync and renames them, so that after a
// crash every icon file holds its old bytes or its new ones. An ending
// signal removes the temporaries in flight (InterruptCleanup.h).
// A failure is written to standard error by ReportFailure (FailureLine.h),
// and the next bitmap goes on. Returns the number of failures.
std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs, bool verbose);

}  // namespace korvanix::cli
