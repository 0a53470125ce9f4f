// libFuzzer target for the bitmap reader and everything after it.
//
// Input layout: the first byte picks the icon size (16, 32, 48 or 64 from its
// low two bits); the remaining bytes are the bitmap file. run-fuzz.sh prefixes
// the seed bitmaps with that byte. A load or conversion that fails with one of
// our own exceptions carrying a catalogue message is an expected outcome;
// anything else (a crash, a sanitizer report, a leak, any other exception, an
// icon file of the wrong size) stops the fuzzer with a reproducer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/image/Bitmap.h"
#include "failure/DescribeFailure.h"
#include "failure/Failure.h"

namespace korvanix::test {
namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_load_bitmap: %s: %s\n", what, detail.c_str());
    std::abort();
}

// File size of a one-image icon at 32 bits per pixel.
std::size_t IconFileSize(int side) {
    const std::size_t colorBits = static_cast<std::size_t>(side) * side * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(side) + 31) / 32) * 4;
    return 22 + 40 + colorBits + maskStride * side;
}

void ConvertAndEncode(korvanix::TBitmap& source, int side) {
    const korvanix::TIcon icon = korvanix::CreateIconFromBitmap(source, side, side);
    if (!icon.Empty() && (icon.Width() != side || icon.Height() != side))
        Finding("conversion", "icon of the wrong size");
    const std::vector<std::uint8_t> bytes = korvanix::EncodeIconFile(icon);
    if (bytes.size() != IconFileSize(side))
        Finding("encoding", "icon file of " + std::to_string(bytes.size()) + " bytes at size " + std::to_string(side));
}

}  // namespace
}  // namespace korvanix::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanix::test;
    if (size == 0)
        return 0;
    const int side = korvanix::kIconSides[data[0] & 3];

    korvanix::TBitmap source;
    try {
        source.LoadFromMemory(data + 1, size - 1);
        const bool noPixels = source.Width() == 0 || source.Height() == 0;
        if (source.Width() < 0 || source.Height() < 0 || source.Empty() != noPixels)
            Finding("load",
                    "inconsistent size " + std::to_string(source.Width()) + " x " + std::to_string(source.Height()));
        ConvertAndEncode(source, side);
    } catch (const korvanix::Exception& failure) {
        if (!korvanix::IsCatalogueMessage(failure.what()))
            Finding("message outside the catalogue", failure.what());
    }
    return 0;
}
