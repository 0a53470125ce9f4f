// Converting a list of bitmaps to icon files, several at a time.
#pragma once

#include <string>
#include <vector>

namespace korvanix::cli {

struct Conversion {
    std::string bitmap;
    std::string icon;
    std::string refusal;  // not empty: the bitmap is not converted, for this reason
};

// Where each bitmap's icon goes: the output file for one bitmap, the output
// folder for several, or beside the bitmap with the extension ".ico".
// A bitmap whose icon file is already the output of an earlier one is
// refused, so that no icon silently replaces another of the same run.
std::vector<Conversion> PlanConversions(const std::vector<std::string>& bitmaps, const std::string& output);

// Loads, converts and saves each bitmap at size x size pixels on up to jobs
// threads. A failure is written to standard error as
// "korvanix-convert: PATH: MESSAGE." and, when verbose, its reason on the
// next line indented by two spaces ("  reason: width is 0"); the next bitmap
// goes on. Returns the number of failures.
std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs, bool verbose);

}  // namespace korvanix::cli
