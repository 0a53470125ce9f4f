// Peak memory of one operation, measured in a process of its own so that
// earlier benchmarks do not raise the high-water mark.
#pragma once

#include <filesystem>
#include <string>

namespace korvanix::bench {

// "read": plain read of the file; "load": TBitmap::LoadFromFile (the whole
// reader); "convert": load, then a 64 x 64 icon made and encoded; "sampled":
// the converter's sampled reading to a 64 x 64 icon, encoded; "window": the
// window's load of the source view (ReadWindowPicture).
struct PeakMemory {
    double baselineMiB = 0;  // resident memory before the operation
    double growthMiB = 0;    // highest resident memory during it, above the baseline
};

// Runs this program again as "PROGRAM --peak-memory OPERATION FILE".
PeakMemory MeasurePeakMemory(const std::string& operation, const std::filesystem::path& file);

// The child's side: true when argv asks for a measurement; it is then made
// and printed, and *status is the exit status to return from main.
bool RunPeakMemoryChild(int argc, char** argv, int* status);

}  // namespace korvanix::bench
