/*
 * Creates zero-filled images that keep a source's format but take a new size and top-down rows.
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

}  // namespace korvanix
