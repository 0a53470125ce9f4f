// korvanix-convert: the headless converter for scripts and batches.
#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "BatchConversion.h"
#include "CommandLine.h"
#include "InterruptCleanup.h"
#include "StandardDescriptors.h"
#include "Version.h"

using namespace korvanix::cli;

int main(int argc, char** argv) {
    OpenClosedStandardDescriptors();
    const ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "korvanix-convert: %s\n%sTry 'korvanix-convert --help' for more information.\n",
                     parsed.error.c_str(), kUsage);
        return 2;
    }
    const CommandLine& commandLine = parsed.commandLine;
    if (commandLine.help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    if (commandLine.version) {
        std::printf("korvanix-convert %s\n", KORVANIX_VERSION_SHORT);
        return 0;
    }
    unsigned jobs = commandLine.jobs;
    if (jobs == 0)
        jobs = std::max(1u, std::thread::hardware_concurrency());
    RemoveTemporariesOnInterrupt();
    const auto conversions = PlanConversions(commandLine.bitmaps, commandLine.output);
    return ConvertAll(conversions, commandLine.size, jobs, commandLine.verbose) == 0 ? 0 : 1;
}
