/*
 * Makes images from a known format: one with zeroed storage in a new size, stored top row first,
 * the other a bare description of a pixel layout.
 */
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

std::shared_ptr<ImageData> NewImageLike(const ImageFormat& format, int width, int height) {
    ImageFormat like = format;
    like.width = width;
    like.height = height;
    like.topDown = true;
    return ImageData::Create(like, PixelFill::Zeroed);
}

std::shared_ptr<ImageData> DescribePicture(const PixelLayout& layout) {
    return ImageData::Describe(layout.format, layout.runLengthBits != 0);
}

}  // namespace korvanix
