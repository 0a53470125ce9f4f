// Converting a list of bitmaps to icon files, several at a time.
#pragma once

#include <string>
#include <vector>

namespace korvanix::cli {

struct Conversion {
    std::string bitmap;
    std::string icon;
};

// Where each bitmap's icon goes: the output file for one bitmap, the output
// folder for several, or beside the bitmap with the extension ".ico".
std::vector<Conversion> PlanConversions(const std::vector<std::string>& bitmaps, const std::string& output);

// Loads, converts and saves each bitmap at size x size pixels on up to jobs
// threads. A failure is written to standard error as
// "korvanix-convert: PATH: MESSAGE." and the next bitmap goes on.
// Returns the number of failures.
std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs);

}  // namespace korvanix::cli
