// Converting through the standard streams: a bitmap read from standard input
// ("-" as the one bitmap) and an icon written to standard output ("-o -").
#pragma once

#include <string>

namespace korvanix::cli {

// The name that stands for standard input as the bitmap, or for standard
// output as the icon.
inline constexpr const char* kStandardStream = "-";

// Converts bitmap (a path, or "-" for standard input) into an icon of
// size x size pixels written to output (a file, or "-" for standard output).
// A failure is written to standard error by ReportFailure (FailureLine.h),
// as a batch writes it (NAME "-" for a stream). Returns whether the icon was
// written.
bool ConvertThroughStandardStreams(const std::string& bitmap, const std::string& output, int size, bool verbose);

}  // namespace korvanix::cli
