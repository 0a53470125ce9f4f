// A small picture that the conversion turns into the same icon as a whole
// source picture: it holds, for each icon pixel, what the stretch would take
// from the source (the sampled pixel, or for a shrunk one-bit picture which
// bit values occur in the block), so that stretching it gives the same
// colours. Made by the converter's sampled reading from the pixel data alone.
#pragma once

#include <memory>

#include "convert/bitmap/BitmapReader.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/image/Color.h"
#include "convert/image/ImageData.h"

namespace korvanix {

struct StandInPicture {
    std::shared_ptr<ImageData> image;
    // The source's bottom-left pixel as the transparent colour reads it
    // (with kPaletteRelativeFlag); not used for a monochrome source.
    TColor transparentColor = 0;
};

// An image of the same format and colour table, every stored value 0.
std::shared_ptr<ImageData> NewImageLike(const ImageFormat& format, int width, int height);

// Uncompressed pictures of more than one bit per pixel: reads the sampled
// pixels at their positions.
StandInPicture SampleUncompressed(ByteSource& source, const PixelLayout& layout, int width, int height);
// Run-length pictures: decodes the stream once, keeping the sampled pixels.
StandInPicture SampleRunLength(ByteSource& source, const PixelLayout& layout, int width, int height);
// One-bit pictures: folds every row once into the bit values of each block.
StandInPicture FoldOneBitRows(ByteSource& source, const PixelLayout& layout, int width, int height);

}  // namespace korvanix
