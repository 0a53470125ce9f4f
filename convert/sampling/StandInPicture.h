// A small picture that the conversion turns into the same icon as a whole
// source picture: it holds, for each icon pixel, what the stretch would take
// from the source (the sampled pixel, or for a shrunk one-bit picture which
// bit values occur in the block), so that stretching it gives the same
// colours. Made by the converter's sampled reading from the pixel data alone.
#pragma once

#include <memory>
#include <vector>

#include "convert/bitmap/BitmapReader.h"
#include "convert/bitmap/ByteSource.h"
#include "convert/image/Color.h"
#include "convert/image/ImageData.h"

namespace korvanix {

// The width and height of a picture to be made, in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct StandInPicture {
    std::shared_ptr<ImageData> image;
    // The source's bottom-left pixel as the transparent colour reads it
    // (with kPaletteRelativeFlag); not used for a monochrome source.
    TColor transparentColor = 0;
};

// An image of the same format and colour table, every stored value 0.
std::shared_ptr<ImageData> NewImageLike(const ImageFormat& format, int width, int height);

// Each of these reads the pixel data at layout.offset of source, the headers
// already read, and makes a stand-in of width x height pixels.

// Uncompressed pictures: reads the sampled pixels at their positions.
StandInPicture SampleUncompressed(ByteSource& source, const PixelLayout& layout, int width, int height);
// Run-length pictures: decodes the stream once, keeping the pixels that the
// stretch to each size samples; one stand-in per size.
std::vector<StandInPicture> SampleRunLength(ByteSource& source, const PixelLayout& layout,
                                            const std::vector<PixelSize>& sizes);
// One-bit pictures shrunk by BLACKONWHITE: folds the rows once into the bit
// values of the blocks of every size, and makes one stand-in per size.
std::vector<StandInPicture> FoldOneBitRows(ByteSource& source, const PixelLayout& layout,
                                           const std::vector<PixelSize>& sizes);

}  // namespace korvanix
