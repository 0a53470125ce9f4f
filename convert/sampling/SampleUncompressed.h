// Sampling an uncompressed picture where it lies in the file: only the rows
// and columns that the stretch takes, and the bottom-left pixel.
#pragma once

#include <vector>

#include "convert/bitmap/BitmapReader.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/image/PixelSize.h"
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

// Reads the pixel data at layout.offset of source, the headers already read,
// and makes one stand-in per size of the sampled pixels.
std::vector<StandInPicture> SampleUncompressed(ByteSource& source, const PixelLayout& layout,
                                               const std::vector<PixelSize>& sizes);

}  // namespace korvanix
