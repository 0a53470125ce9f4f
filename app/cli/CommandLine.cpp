#include "CommandLine.h"

#include <algorithm>
#include <charconv>

#include "FileIdentity.h"
#include "NameQuoting.h"
#include "StandardStreams.h"
#include "fileio/FolderEntries.h"

namespace korvanix::cli {

const char* const kUsage =
    "Usage: korvanix-convert [-s|--size 16|32|48|64] [-o|--output PATH] [-j|--jobs N] [-v|--verbose] BITMAP...\n";

const char* const kHelp =
    "Turns Windows bitmaps (.bmp) into Windows icons (.ico) holding one square\n"
    "image. The colour of each bitmap's bottom-left pixel (white for a one-bit\n"
    "bitmap) becomes transparent.\n"
    "\n"
    "A BITMAP of - is read from standard input; it must be the only one, and\n"
    "its icon goes to standard output unless -o names a file.\n"
    "\n"
    "  -s, --size N      icon size in pixels: 16, 32, 48 or 64 (default 32)\n"
    "  -o, --output PATH an existing folder that receives the icons, or else the\n"
    "                    icon file for a single bitmap (default: each bitmap's\n"
    "                    path with the extension .ico); - writes the icon of a\n"
    "                    single bitmap to standard output, never to a terminal\n"
    "  -j, --jobs N      bitmaps converted at the same time (default: one per core)\n"
    "  -v, --verbose     after a failure's line, print on an indented line why\n"
    "                    the bitmap was refused (for developers)\n"
    "  -h, --help        show this help and exit\n"
    "      --version     show the version and exit\n"
    "\n"
    "Exit status: 0 when every bitmap was converted, 1 when any failed,\n"
    "2 for a usage error.\n";

namespace {

bool ParseNumber(const std::string& text, unsigned& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

bool SetSize(const std::string& text, CommandLine& commandLine) {
    unsigned size = 0;
    if (!ParseNumber(text, size) || (size != 16 && size != 32 && size != 48 && size != 64))
        return false;
    commandLine.size = int(size);
    return true;
}

bool SetJobs(const std::string& text, CommandLine& commandLine) {
    unsigned jobs = 0;
    if (!ParseNumber(text, jobs) || jobs == 0)
        return false;
    commandLine.jobs = jobs;
    return true;
}

enum class Option { None, Size, Output, Jobs };

// Which option an argument names, and its value when given in the same
// argument ("-s16", "--size=16").
Option Recognise(const std::string& argument, std::string& value, bool& valueGiven) {
    static const struct {
        const char* shortName;
        const char* longName;
        Option option;
    } kOptions[] = {{"-s", "--size", Option::Size}, {"-o", "--output", Option::Output}, {"-j", "--jobs", Option::Jobs}};
    valueGiven = false;
    for (const auto& known : kOptions) {
        const std::string shortName = known.shortName, longName = known.longName;
        if (argument == shortName || argument == longName)
            return known.option;
        if (argument.rfind(longName + "=", 0) == 0) {
            value = argument.substr(longName.size() + 1);
            valueGiven = true;
            return known.option;
        }
        if (argument.size() > 2 && argument.rfind(shortName, 0) == 0) {
            value = argument.substr(2);
            valueGiven = true;
            return known.option;
        }
    }
    return Option::None;
}

// What is wrong with the use of standard input or output, if anything; a
// bitmap read from standard input goes to standard output by default.
std::string StandardStreamProblem(CommandLine& commandLine) {
    const auto& bitmaps = commandLine.bitmaps;
    const bool fromInput = std::find(bitmaps.begin(), bitmaps.end(), kStandardStream) != bitmaps.end();
    if (fromInput && bitmaps.size() > 1)
        return "a bitmap read from standard input ('-') must be the only one";
    if (commandLine.output == kStandardStream && CountDistinctFiles(bitmaps) > 1)
        return "-o - writes one icon to standard output, but several bitmaps were given";
    if (!fromInput)
        return {};
    if (IsFolderPath(commandLine.output))
        return "a bitmap read from standard input has no name for an icon in the folder " +
               SingleQuoted(commandLine.output) + "; name a file with -o";
    if (commandLine.output.empty())
        commandLine.output = std::string(kStandardStream);
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    CommandLine& commandLine = result.commandLine;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            commandLine.bitmaps.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            commandLine.help = true;
            continue;
        }
        if (argument == "-v" || argument == "--verbose") {
            commandLine.verbose = true;
            continue;
        }
        if (argument == "--version") {
            commandLine.version = true;
            continue;
        }
        std::string value;
        bool valueGiven = false;
        const Option option = Recognise(argument, value, valueGiven);
        if (option == Option::None) {
            result.error = "unknown option " + SingleQuoted(argument);
            return result;
        }
        if (!valueGiven) {
            if (i + 1 >= arguments.size()) {
                result.error = "option " + SingleQuoted(argument) + " needs a value";
                return result;
            }
            value = arguments[++i];
        }
        if (option == Option::Size && !SetSize(value, commandLine)) {
            result.error = "icon size must be 16, 32, 48 or 64, not " + SingleQuoted(value);
            return result;
        }
        if (option == Option::Jobs && !SetJobs(value, commandLine)) {
            result.error = "jobs must be a whole number above 0, not " + SingleQuoted(value);
            return result;
        }
        if (option == Option::Output) {
            if (value.empty()) {
                result.error = "the output path is empty";
                return result;
            }
            commandLine.output = value;
        }
    }
    if (commandLine.help || commandLine.version)
        return result;
    if (commandLine.bitmaps.empty()) {
        result.error = "no bitmap given";
        return result;
    }
    result.error = StandardStreamProblem(commandLine);
    if (!result.error.empty())
        return result;
    if (!commandLine.output.empty() && CountDistinctFiles(commandLine.bitmaps) > 1) {
        if (!IsFolderPath(commandLine.output))
            result.error = "with several bitmaps, -o must name an existing folder: " + SingleQuoted(commandLine.output);
    }
    return result;
}

}  // namespace korvanix::cli
