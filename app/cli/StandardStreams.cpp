/*
 * Converts one bitmap when at least one end may be a standard stream, choosing the reader and the
 * writer separately by comparing each name with "-". Whatever is thrown on the way becomes one
 * ReportFailure call and a false result.
 */
#include "app/cli/StandardStreams.h"

#include <unistd.h>
#include <cstdint>
#include <vector>

#include "app/cli/FailureLine.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/SampledConversion.h"
#include "fileio/ReadWrite.h"

namespace korvanix::cli {

namespace {

TIcon IconOfBitmap(const std::string& bitmap, int size) {
    if (bitmap != kStandardStream)
        return CreateIconFromBitmapFile(bitmap, size, size);
    // Read as it comes: the sampled pixels are kept, the rest passed over.
    StreamSource source(STDIN_FILENO);
    return CreateIconFromBitmapSource(source, size, size);
}

}  // namespace

bool ConvertThroughStandardStreams(const std::string& bitmap, const std::string& output, int size, bool verbose) {
    try {
        // The whole icon is made before any output starts, so a bitmap that cannot be read leaves
        // standard output empty.
        const TIcon icon = IconOfBitmap(bitmap, size);
        if (output == kStandardStream) {
            const std::vector<std::uint8_t>& bytes = EncodeIconFile(icon);
            WriteWhole(STDOUT_FILENO, bytes.data(), bytes.size());
        } else {
            SaveIconFile(icon, output);
        }
        return true;
    } catch (...) {
        // Failures of writing end here too. The empty third member says that the conversion was
        // not refused.
        ReportFailure({bitmap, output, {}}, std::current_exception(), verbose);
    }
    return false;
}

}  // namespace korvanix::cli
