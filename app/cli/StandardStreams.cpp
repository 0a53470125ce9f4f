#include "StandardStreams.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "failure/Failure.h"
#include "convert/icon/IconFile.h"
#include "failure/DescribeFailure.h"
#include "NameQuoting.h"
#include "fileio/ReadWrite.h"
#include "convert/icon/SampledConversion.h"

namespace korvanix::cli {

namespace {

void WriteStandardOutput(const std::vector<std::uint8_t>& bytes) {
    errno = ENOSPC;  // what a write that takes nothing means
    if (!WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()))
        throw EWriteError(messages::kStreamWrite, std::string("writing standard output: ") + std::strerror(errno));
}

TIcon IconOfBitmap(const std::string& bitmap, int size) {
    if (bitmap != kStandardStream)
        return CreateIconFromBitmapFile(bitmap, size, size);
    // Read as it comes: the sampled pixels are kept, the rest passed over.
    StreamSource source(STDIN_FILENO);
    return CreateIconFromBitmapSource(source, size, size);
}

// As a batch tells a failure: under the bitmap's name, with the full stop.
void ReportFailure(const std::string& bitmap, const std::string& message, const std::string& reason) {
    std::string line = "korvanix-convert: " + ShownName(bitmap) + ": " + WithFullStop(message) + "\n";
    if (!reason.empty())
        line += "  reason: " + reason + "\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

bool ConvertThroughStandardStreams(const std::string& bitmap, const std::string& output, int size, bool verbose) {
    try {
        const TIcon icon = IconOfBitmap(bitmap, size);
        if (output == kStandardStream)
            WriteStandardOutput(EncodeIconFile(icon));
        else
            SaveIconFile(icon, output);
        return true;
    } catch (...) {
        const FailureDescription text = DescribeFailure(std::current_exception());
        ReportFailure(bitmap, text.message, verbose ? text.reason : std::string());
    }
    return false;
}

}  // namespace korvanix::cli
