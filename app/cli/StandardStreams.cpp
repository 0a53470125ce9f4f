#include "StandardStreams.h"

#include <cstdint>
#include <unistd.h>
#include <vector>

#include "FailureLine.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconFile.h"
#include "convert/image/ImageData.h"
#include "convert/sampling/SampledConversion.h"
#include "failure/Failure.h"
#include "fileio/ReadWrite.h"

namespace korvanix::cli {

namespace {

// Standard input is read whole into memory; no bitmap that can be read is
// longer than its pixel storage and a generous allowance for its headers.
constexpr std::uint64_t kMaxStandardInput = kMaxPixelStorage + (std::uint64_t(1) << 20);

std::vector<std::uint8_t> ReadStandardInput() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const std::size_t got = ReadAll(STDIN_FILENO, buffer, sizeof buffer);
        if (bytes.size() + std::uint64_t(got) > kMaxStandardInput)
            throw EInvalidGraphic(messages::kBitmapNotValid, "standard input is longer than any bitmap that is read");
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (got < sizeof buffer)
            return bytes;
    }
}

TIcon IconOfBitmap(const std::string& bitmap, int size) {
    if (bitmap != kStandardStream)
        return CreateIconFromBitmapFile(bitmap, size, size);
    const std::vector<std::uint8_t> bytes = ReadStandardInput();
    MemorySource source(bytes.data(), bytes.size());
    return CreateIconFromBitmapSource(source, size, size);
}

}  // namespace

bool ConvertThroughStandardStreams(const std::string& bitmap, const std::string& output, int size, bool verbose) {
    try {
        const TIcon icon = IconOfBitmap(bitmap, size);
        if (output == kStandardStream) {
            const std::vector<std::uint8_t>& bytes = EncodeIconFile(icon);
            WriteWhole(STDOUT_FILENO, bytes.data(), bytes.size());
        } else {
            SaveIconFile(icon, output);
        }
        return true;
    } catch (...) {
        ReportFailure({bitmap, output, {}}, std::current_exception(), verbose);
    }
    return false;
}

}  // namespace korvanix::cli
