// libFuzzer target comparing the converter's sampled reading with loading the
// whole bitmap and converting it.
//
// Input: the bitmap file's bytes. Both ways make an icon of every size (16,
// 32, 48 and 64) from the same bytes and must give identical icon files, or
// fail with the same text. Any difference, crash, sanitizer report or leak
// stops the fuzzer with a reproducer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/image/Bitmap.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/Errors.h"
#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/sampling/SampledConversion.h"

namespace korvanix::test {
namespace {

// The icon file's bytes, or the failure's text.
struct Outcome {
    std::vector<std::uint8_t> bytes;
    std::string failure;
    bool operator==(const Outcome&) const = default;
};

template <class MakeIcon>
Outcome Run(MakeIcon makeIcon) {
    Outcome outcome;
    try {
        outcome.bytes = korvanix::EncodeIconFile(makeIcon());
    } catch (const korvanix::Exception& failure) {
        outcome.failure = failure.what();
    }
    return outcome;
}

std::string Describe(const Outcome& outcome) {
    return outcome.failure.empty() ? "an icon of " + std::to_string(outcome.bytes.size()) + " bytes"
                                   : "\"" + outcome.failure + "\"";
}

}  // namespace
}  // namespace korvanix::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvanix::test;
    // The whole load is made once and converted at every size, as the window
    // converts its one source again when the size changes.
    korvanix::TBitmap source;
    Outcome loaded;
    try {
        source.LoadFromMemory(data, size);
    } catch (const korvanix::Exception& failure) {
        loaded.failure = failure.what();
    }
    for (const int side : {16, 32, 48, 64}) {
        const Outcome whole =
            loaded.failure.empty() ? Run([&] { return korvanix::CreateIconFromBitmap(source, side, side); }) : loaded;
        const Outcome sampled = Run([&] {
            korvanix::MemorySource bytes(data, size);
            return korvanix::CreateIconFromBitmapSource(bytes, side, side);
        });
        if (!(whole == sampled)) {
            std::fprintf(stderr,
                         "fuzz_sampled_conversion: at %d x %d the whole load gives %s, the sampled reading %s%s\n",
                         side, side, Describe(whole).c_str(), Describe(sampled).c_str(),
                         whole.failure.empty() && sampled.failure.empty() ? " with other bytes" : "");
            std::abort();
        }
        // A failure comes from the file, whatever the size.
        if (!whole.failure.empty())
            break;
    }
    return 0;
}
