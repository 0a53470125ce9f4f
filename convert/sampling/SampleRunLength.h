// Sampling a run-length picture: the stream is read once, a piece at a time,
// and only the pixels that the stretches to the given sizes take (and the
// bottom-left one) are kept.
#pragma once

#include <vector>

#include "convert/bitmap/BitmapReader.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/image/PixelSize.h"
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

// Decodes the stream at layout.offset of source once, the headers already
// read, keeping the pixels that the stretch to each size samples; one
// stand-in per size.
std::vector<StandInPicture> SampleRunLength(ByteSource& source, const PixelLayout& layout,
                                            const std::vector<PixelSize>& sizes);

}  // namespace korvanix
