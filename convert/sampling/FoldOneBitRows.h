// Folding a one-bit picture's rows for the blocks that shrinking it by
// BLACKONWHITE takes.
#pragma once

#include <vector>

#include "convert/bitmap/BitmapReader.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/image/PixelSize.h"
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

// Folds the rows at layout.offset of source once, the headers already read,
// into the bit values of the blocks of every size, and makes one stand-in
// per size.
std::vector<StandInPicture> FoldOneBitRows(ByteSource& source, const PixelLayout& layout,
                                           const std::vector<PixelSize>& sizes);

}  // namespace korvanix
