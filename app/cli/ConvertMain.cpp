// korvanix-convert: the headless converter for scripts and batches.
#include <sched.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Version.h"
#include "app/cli/BatchConversion.h"
#include "app/cli/CommandLine.h"
#include "app/cli/StandardStreams.h"
#include "failure/Messages.h"
#include "fileio/StandardDescriptors.h"
#include "fileio/TemporaryFiles.h"

using namespace korvanix::cli;

namespace {

// Ends an answer on standard output: 0 once all of it is written, else 1
// with the reason (a full disk, a closed pipe) on standard error.
int FinishAnswer() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "korvanix-convert: %s\n", korvanix::WriteErrorText(errno).c_str());
    return 1;
}

// The cores this process may run on (fewer than the machine's under
// taskset or a container's limit); 1 when that cannot be told.
unsigned UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    const int count = CPU_COUNT(&cores);
    return count > 0 ? unsigned(count) : 1;
}

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "korvanix-convert: %s\n%sTry 'korvanix-convert --help' for more information.\n",
                 problem.c_str(), Usage().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    korvanix::OpenClosedStandardDescriptors();
    // A write past the file size limit fails (EFBIG) and is told as such,
    // instead of the signal ending the process in silence.
    std::signal(SIGXFSZ, SIG_IGN);
    const ParseResult parsed =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                         std::getenv("POSIXLY_CORRECT") ? OperandOrder::EndOptions : OperandOrder::Anywhere);
    if (!parsed.error.empty())
        return UsageError(parsed.error);
    const CommandLine& commandLine = parsed.commandLine;
    if (commandLine.help) {
        std::printf("%s\n%s", Usage().c_str(), Help().c_str());
        return FinishAnswer();
    }
    if (commandLine.version) {
        std::printf("korvanix-convert %s\n", KORVANIX_VERSION_SHORT);
        return FinishAnswer();
    }
    // An icon is binary: it would garble the terminal it is written to.
    if (commandLine.output == kStandardStream && ::isatty(STDOUT_FILENO))
        return UsageError("will not write an icon to a terminal; redirect standard output or name a file with -o");
    const std::string& first = commandLine.bitmaps.front();
    if (commandLine.output == kStandardStream || first == kStandardStream)
        return ConvertThroughStandardStreams(first, commandLine.output, commandLine.size, commandLine.verbose) ? 0 : 1;
    unsigned jobs = commandLine.jobs;
    if (jobs == 0)
        jobs = UsableCores();
    if (std::getenv("KORVANIX_TEST_NAMED_TEMPORARIES"))
        korvanix::SetNamedTemporariesForTests(true);  // as where no unnamed files are offered
    const auto conversions = PlanConversions(commandLine.bitmaps, commandLine.output);
    return ConvertAll(conversions, commandLine.size, jobs, commandLine.verbose) == 0 ? 0 : 1;
}
