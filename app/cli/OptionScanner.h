// Getopt-style scanning of a command line against a table of options:
// grouped short options ("-vs48"), long options by any unambiguous prefix
// ("--si 48"), values attached or in the next argument, "--" ending the
// options, and operands anywhere unless the scan stops at the first one (as
// POSIX asks).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace korvanix::cli {

struct OptionDefinition {
    char shortName;  // '\0' for a long option only
    const char* longName;
    bool takesValue;
};

struct FoundOption {
    std::size_t index;  // into the table
    std::string value;
};

enum class OperandOrder {
    Anywhere,    // operands and options mixed, as GNU programs take them
    EndOptions,  // the first operand ends the options (POSIXLY_CORRECT)
};

struct ScannedArguments {
    std::vector<FoundOption> options;  // in the order given, up to an error
    std::vector<std::string> operands;
    std::string error;  // not empty when an option is unknown, ambiguous or misses its value
};

ScannedArguments ScanOptions(const std::vector<std::string>& arguments, std::span<const OptionDefinition> table,
                             OperandOrder order);

}  // namespace korvanix::cli
