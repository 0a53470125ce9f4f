#include "app/cli/FailureLine.h"

#include <unistd.h>
#include <mutex>
#include <string>

#include "app/cli/NameQuoting.h"
#include "failure/DescribeFailure.h"
#include "failure/Failure.h"
#include "fileio/AbsolutePath.h"
#include "fileio/ReadWrite.h"

namespace korvanix::cli {

namespace {

std::mutex lineLock;

// The message with each path of the conversion that it names in double
// quotes shell quoted instead, when the path needs it.
std::string WithNamesQuoted(std::string message, const Conversion& conversion) {
    for (const std::string* name : {&conversion.bitmap, &conversion.icon}) {
        const std::string absolute = AbsolutePath(*name);
        if (!NeedsQuoting(absolute))
            continue;
        const std::string quoted = "\"" + absolute + "\"";
        const std::size_t at = message.find(quoted);
        if (at != std::string::npos)
            message.replace(at, quoted.size(), ShellQuoted(absolute));
    }
    return message;
}

void WriteLine(const Conversion& conversion, const std::string& message, const std::string& reason) {
    std::string line = "korvanix-convert: " + ShownName(conversion.bitmap) + ": " +
                       WithFullStop(WithNamesQuoted(message, conversion)) + "\n";
    if (!reason.empty())
        line += "  reason: " + reason + "\n";
    const std::lock_guard<std::mutex> lock(lineLock);
    try {
        WriteWhole(STDERR_FILENO, line.data(), line.size());
    } catch (const Exception&) {
        // Standard error takes no more (closed, full, or at the file size
        // limit): the exit status still tells of the failure.
    }
}

}  // namespace

void ReportFailure(const Conversion& conversion, const std::exception_ptr& failure, bool verbose) {
    const FailureDescription text = DescribeFailure(failure);
    WriteLine(conversion, text.message, verbose ? text.reason : std::string());
}

void ReportRefusal(const Conversion& conversion) {
    WriteLine(conversion, conversion.refusal, {});
}

}  // namespace korvanix::cli
