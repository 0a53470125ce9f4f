#include "StandardStreams.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "convert/Errors.h"
#include "convert/icon/IconFile.h"
#include "convert/image/ImageData.h"
#include "NameQuoting.h"
#include "convert/sampling/SampledConversion.h"

namespace korvanix::cli {

namespace {

// Standard input is read whole into memory; no bitmap that can be read is
// longer than its pixel storage and a generous allowance for its headers.
constexpr std::uint64_t kMaxStandardInput = kMaxPixelStorage + (std::uint64_t(1) << 20);

std::vector<std::uint8_t> ReadStandardInput() {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(messages::kStreamRead, std::string("reading standard input: ") + std::strerror(errno));
        }
        if (bytes.size() + std::uint64_t(got) > kMaxStandardInput)
            throw EInvalidGraphic(messages::kBitmapNotValid, "standard input is longer than any bitmap that is read");
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
}

void WriteStandardOutput(const std::vector<std::uint8_t>& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw EWriteError(messages::kStreamWrite,
                              std::string("writing standard output: ") + std::strerror(put < 0 ? errno : ENOSPC));
        written += std::size_t(put);
    }
}

TIcon IconOfBitmap(const std::string& bitmap, int size) {
    if (bitmap != kStandardStream)
        return CreateIconFromBitmapFile(bitmap, size, size);
    const std::vector<std::uint8_t> bytes = ReadStandardInput();
    MemorySource source(bytes.data(), bytes.size());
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
    } catch (const Exception& e) {
        ReportFailure(bitmap, e.Message(), verbose ? e.Reason() : std::string());
    } catch (const std::bad_alloc&) {
        ReportFailure(bitmap, messages::kOutOfMemory, verbose ? "memory ran out" : "");
    }
    return false;
}

}  // namespace korvanix::cli
