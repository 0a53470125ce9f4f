// A small picture that the conversion turns into the same icon as a whole
// source picture: it holds, for each icon pixel, what the stretch would take
// from the source (the sampled pixel, or for a shrunk one-bit picture which
// bit values occur in the block), so that stretching it gives the same
// colours. Made by the converter's sampled reading from the pixel data alone.
#pragma once

#include <memory>

#include "convert/bitmap/BitmapReader.h"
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

// The picture the pixel data of layout makes, without storage: its format
// with the row size and the way it is stored.
std::shared_ptr<ImageData> DescribePicture(const PixelLayout& layout);

}  // namespace korvanix
