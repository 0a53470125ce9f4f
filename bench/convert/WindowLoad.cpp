/*
 * Delegates to the sampled reader, passing a callback that computes the drawn size from the
 * picture's dimensions.
 */
#include "bench/convert/WindowLoad.h"

#include <algorithm>
#include <cstdint>

#include "convert/icon/IconSizes.h"

namespace korvanix::bench {

namespace {
constexpr std::int64_t kDrawnSide = 2 * 186;
}  // namespace

SampledPicture ReadWindowPicture(const std::filesystem::path& file) {
    return ReadSampledPictureFile(file.string(), WindowIconSizes(), [](int width, int height) {
        const std::int64_t longest = std::max(width, height);
        // The longer side becomes 372; 60000 x 10 would truncate to 372 x 0, so the minimum gives
        // 372 x 1.
        return PixelSize{static_cast<int>(std::max<std::int64_t>(1, width * kDrawnSide / longest)),
                         static_cast<int>(std::max<std::int64_t>(1, height * kDrawnSide / longest))};
    });
}

}  // namespace korvanix::bench
