// libFuzzer target comparing the converter's sampled reading, from memory and
// from a pipe as standard input gives it, and the window's (one picture read
// for every icon size and for its drawing), with loading the whole bitmap and
// converting it.
//
// Input: the bitmap file's bytes. Each way makes an icon of every size (16,
// 32, 48 and 64) from the same bytes and must give identical icon files, or
// fail with the same text (a stream is read once, in order: going back is a
// std::logic_error, which stops the fuzzer too); the window's picture must have the whole bitmap's
// size, kind and transparent colour, and its drawing the whole bitmap's
// pixels at the sampled positions. Any difference, crash, sanitizer report or
// leak stops the fuzzer with a reproducer.
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/IconSizes.h"
#include "convert/icon/SampledConversion.h"
#include "convert/image/Bitmap.h"
#include "convert/image/Stretch.h"
#include "convert/sampling/SampledPicture.h"
#include "failure/Failure.h"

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

[[noreturn]] void Differ(const std::string& what) {
    std::fprintf(stderr, "fuzz_sampled_conversion: %s\n", what.c_str());
    std::abort();
}

// The bytes coming through a pipe, written by a thread of their own so that
// the reader may stop reading at any point, as a converter reading standard
// input does.
class Pipe {
public:
    Pipe(const std::uint8_t* data, std::size_t size) {
        static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
        (void)ignored;
        if (::pipe(ends_) != 0)
            Differ("no pipe");
        writer_ = std::thread([this, data, size] {
            for (std::size_t done = 0; done < size;) {
                const ssize_t wrote = ::write(ends_[1], data + done, size - done);
                if (wrote <= 0)
                    break;  // the reader has stopped
                done += std::size_t(wrote);
            }
            ::close(ends_[1]);
        });
    }
    ~Pipe() {
        ::close(ends_[0]);
        writer_.join();
    }
    int ReadEnd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

// A drawing that fits the picture into 40 x 40 keeping its proportions, as
// the source view does: shrunk or enlarged, never empty along an axis.
korvanix::PixelSize DrawnSize(int width, int height) {
    const std::int64_t longest = std::max(width, height);
    return {int(std::max<std::int64_t>(1, width * std::int64_t(40) / longest)),
            int(std::max<std::int64_t>(1, height * std::int64_t(40) / longest))};
}

// The window's picture answers as the whole bitmap does.
void CompareWindowPicture(const korvanix::SampledPicture& picture, const korvanix::TBitmap& whole) {
    if (picture.Width() != whole.Width() || picture.Height() != whole.Height() ||
        picture.IsMonochrome() != whole.IsMonochrome() || picture.TransparentColor() != whole.TransparentColor())
        Differ("the window's picture differs from the whole bitmap in size, kind or transparent colour");
    for (int y = 0; y < picture.DrawnHeight(); ++y)
        for (int x = 0; x < picture.DrawnWidth(); ++x)
            if (picture.DrawnPixel(x, y) != whole.Pixel(korvanix::Sample(x, whole.Width(), picture.DrawnWidth()),
                                                        korvanix::Sample(y, whole.Height(), picture.DrawnHeight())))
                Differ("the window's drawing differs at " + std::to_string(x) + ", " + std::to_string(y));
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
    // The window reads its picture once and converts it at every size.
    korvanix::SampledPicture picture;
    Outcome windowLoaded;
    try {
        korvanix::MemorySource bytes(data, size);
        picture = korvanix::ReadSampledPicture(bytes, korvanix::WindowIconSizes(), DrawnSize);
    } catch (const korvanix::Exception& failure) {
        windowLoaded.failure = failure.what();
    }
    if (windowLoaded.failure != loaded.failure)
        Differ("the whole load gives " + Describe(loaded) + ", the window's reading " + Describe(windowLoaded));
    if (loaded.failure.empty())
        CompareWindowPicture(picture, source);

    for (const int side : korvanix::kIconSides) {
        const Outcome whole =
            loaded.failure.empty() ? Run([&] { return korvanix::CreateIconFromBitmap(source, side, side); }) : loaded;
        const Outcome sampled = Run([&] {
            korvanix::MemorySource bytes(data, size);
            return korvanix::CreateIconFromBitmapSource(bytes, side, side);
        });
        // A pipe and its writer cost more than the reading: the stream is
        // read at one size of each input, taken from its length, and at the
        // first where the bytes fail.
        const bool streamHere =
            side == korvanix::kIconSides[size % korvanix::kIconSides.size()] || !whole.failure.empty();
        const Outcome streamed = !streamHere ? sampled : Run([&] {
            const Pipe pipe(data, size);
            korvanix::StreamSource bytes(pipe.ReadEnd());
            return korvanix::CreateIconFromBitmapSource(bytes, side, side);
        });
        const Outcome window = windowLoaded.failure.empty() ? Run([&] {
            korvanix::TBitmap standIn = picture.StandIn(side, side);
            return korvanix::CreateIconFromBitmap(standIn, side, side);
        })
                                                            : windowLoaded;
        for (const auto& [way, outcome] :
             {std::pair{"the sampled reading", &sampled}, {"the stream's", &streamed}, {"the window's", &window}}) {
            if (!(whole == *outcome))
                Differ("at " + std::to_string(side) + " x " + std::to_string(side) + " the whole load gives " +
                       Describe(whole) + ", " + way + " " + Describe(*outcome) +
                       (whole.failure.empty() && outcome->failure.empty() ? " with other bytes" : ""));
        }
        // A failure comes from the file, whatever the size.
        if (!whole.failure.empty())
            break;
    }
    return 0;
}
