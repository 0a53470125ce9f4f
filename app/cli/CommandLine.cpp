/*
 * Turns the converter's arguments into a CommandLine, or into the text of the first problem found;
 * nothing is printed here. ParseCommandLine has the arguments split into options and operands,
 * applies the options in turn, then checks how the bitmaps and the output path fit together. Those
 * last checks look at the file system, so the same arguments can pass or fail depending on which
 * folders exist.
 */
#include "app/cli/CommandLine.h"

#include <algorithm>
#include <charconv>

#include "app/cli/FileIdentity.h"
#include "app/cli/NameQuoting.h"
#include "app/cli/OptionScanner.h"
#include "app/cli/StandardStreams.h"
#include "convert/icon/IconSizes.h"
#include "fileio/FolderEntries.h"

namespace korvanix::cli {

std::string Usage() {
    return "Usage: korvanix-convert [-s|--size " + IconSidesJoined("|") +
           "] [-o|--output PATH] [-j|--jobs N] [-v|--verbose] BITMAP...\n";
}

// The defaults in this text are typed by hand: 32 repeats the initial value of CommandLine::size,
// and "one per core" describes jobs left at 0. Change them together.
std::string Help() {
    return "Turns Windows bitmaps (.bmp) into Windows icons (.ico) holding one square\n"
           "image. The colour of each bitmap's bottom-left pixel (white for a one-bit\n"
           "bitmap) becomes transparent.\n"
           "\n"
           "A BITMAP of - is read from standard input; it must be the only one, and\n"
           "its icon goes to standard output unless -o names a file.\n"
           "\n"
           "  -s, --size N      icon size in pixels: " +
           IconSidesInWords() +
           " (default 32)\n"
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
}

namespace {

// True only when the whole text is one decimal number that fits: "32px" stops early at "p", while
// "-1", "+1" and " 1" fail at their first character. After "32px" value already holds 32, so
// callers parse into a local and copy it only on success.
bool ParseNumber(const std::string& text, unsigned& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

bool SetSize(const std::string& text, CommandLine& commandLine) {
    unsigned size = 0;
    // The bound is tested before the cast, so a huge number such as 4294967295 cannot turn into a
    // negative int.
    if (!ParseNumber(text, size) || size > 64 || !IsIconSide(int(size)))
        return false;
    commandLine.size = int(size);
    return true;
}

bool SetJobs(const std::string& text, CommandLine& commandLine) {
    unsigned jobs = 0;
    if (!ParseNumber(text, jobs) || jobs == 0)
        return false;
    // Zero was refused above because in CommandLine it means that no number was given.
    commandLine.jobs = jobs;
    return true;
}

// The options, in the order of Option below.
enum class Option { Size, Output, Jobs, Verbose, Help, Version };
// An entry's position is its meaning: ParseCommandLine casts the index found to Option, so "jobs"
// at index 2 becomes Option::Jobs. Adding or moving an entry in only one of the two lists would
// apply the wrong option.
constexpr OptionDefinition kOptions[] = {{'s', "size", true},     {'o', "output", true}, {'j', "jobs", true},
                                         {'v', "verbose", false}, {'h', "help", false},  {'\0', "version", false}};

// Takes one option into the command line; the problem with its value, if any.
std::string Apply(Option option, const std::string& value, CommandLine& commandLine) {
    // An empty string means the option was accepted. A repeated option overwrites the earlier
    // value, so "-j 2 -j 4" leaves 4.
    switch (option) {
        case Option::Size:
            return SetSize(value, commandLine)
                       ? ""
                       : "icon size must be " + IconSidesInWords() + ", not " + SingleQuoted(value);
        case Option::Jobs:
            return SetJobs(value, commandLine) ? "" : "jobs must be a whole number above 0, not " + SingleQuoted(value);
        case Option::Output:
            // An empty output already stands for "beside each bitmap", so an empty value given
            // explicitly must be refused here or it would pass for the default.
            if (value.empty())
                return "the output path is empty";
            commandLine.output = value;
            return {};
        case Option::Verbose:
            commandLine.verbose = true;
            return {};
        case Option::Help:
            commandLine.help = true;
            return {};
        case Option::Version:
            commandLine.version = true;
            return {};
    }
    return {};
}

// What is wrong with the use of standard input or output, if anything; a
// bitmap read from standard input goes to standard output by default.
std::string StandardStreamProblem(CommandLine& commandLine) {
    const auto& bitmaps = commandLine.bitmaps;
    const bool fromInput = std::find(bitmaps.begin(), bitmaps.end(), kStandardStream) != bitmaps.end();
    // This counts arguments, so "- -" is refused too; the next check goes by CountDistinctFiles
    // instead.
    if (fromInput && bitmaps.size() > 1)
        return "a bitmap read from standard input ('-') must be the only one";
    if (commandLine.output == kStandardStream && CountDistinctFiles(bitmaps) > 1)
        return "-o - writes one icon to standard output, but several bitmaps were given";
    if (!fromInput)
        return {};
    if (IsFolderPath(commandLine.output))
        return "a bitmap read from standard input has no name for an icon in the folder " +
               SingleQuoted(commandLine.output) + "; name a file with -o";
    // This write is why the function takes a modifiable command line: later code then sees the
    // same output as if "-o -" had been given.
    if (commandLine.output.empty())
        commandLine.output = std::string(kStandardStream);
    return {};
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& arguments, OperandOrder order) {
    ParseResult result;
    CommandLine& commandLine = result.commandLine;
    ScannedArguments scanned = ScanOptions(arguments, kOptions, order);
    // Problems are told in the order of the arguments: a bad value before an
    // unknown option after it.
    for (const FoundOption& found : scanned.options) {
        // Each pass replaces result.error, so the loop must stop at the first problem or the next
        // good option would erase it.
        result.error = Apply(Option(found.index), found.value, commandLine);
        if (!result.error.empty())
            return result;
    }
    if (!scanned.error.empty()) {
        result.error = scanned.error;
        return result;
    }
    commandLine.bitmaps = std::move(scanned.operands);
    // Help and version need no bitmap, so they return before the operand checks. A bad option
    // still wins: "-j 0 --help" is a usage error.
    if (commandLine.help || commandLine.version)
        return result;
    if (commandLine.bitmaps.empty()) {
        result.error = "no bitmap given";
        return result;
    }
    result.error = StandardStreamProblem(commandLine);
    if (!result.error.empty())
        return result;
    // The folder is looked at first: it costs one look, the bitmaps one each.
    if (!commandLine.output.empty() && !IsFolderPath(commandLine.output) && CountDistinctFiles(commandLine.bitmaps) > 1)
        result.error = "with several bitmaps, -o must name an existing folder: " + SingleQuoted(commandLine.output);
    // An output that is not a folder is accepted for a single bitmap, as the name of the icon
    // file.
    return result;
}

}  // namespace korvanix::cli
