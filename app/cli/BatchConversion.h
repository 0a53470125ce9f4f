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
// crash every icon file holds its old bytes or its new ones.
// A failure is written to standard error as
// "korvanix-convert: PATH: MESSAGE." and, when verbose, its reason on the
// next line indented by two spaces ("  reason: width is 0"); names that hold
// control characters or bytes that are not UTF-8 are shell quoted. The next
// bitmap goes on. Returns the number of failures.
std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs, bool verbose);

}  // namespace korvanix::cli
