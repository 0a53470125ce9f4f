// The headless converter's command line.
#pragma once

#include <string>
#include <vector>

#include "app/cli/OptionScanner.h"

namespace korvanix::cli {

struct CommandLine {
    int size = 32;
    std::string output;    // empty: each icon beside its bitmap
    unsigned jobs = 0;     // 0: one per core
    bool verbose = false;  // a failure also prints its reason for developers
    bool help = false;
    bool version = false;
    std::vector<std::string> bitmaps;
};

struct ParseResult {
    CommandLine commandLine;
    std::string error;  // not empty for a usage error
};

// The command line of these arguments (the program's name left out); order
// says whether options may follow a bitmap.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments, OperandOrder order);

std::string Usage();
std::string Help();

}  // namespace korvanix::cli
