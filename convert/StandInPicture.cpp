/*
 * Allocates a picture of a given size in the pixel format and palette of another, taking none of
 * its pixels.
 */
#include "StandInPicture.h"

namespace korvanix {

std::shared_ptr<ImageData> NewImageLike(const ImageData& format, int width, int height)
{
    auto image = std::make_shared<ImageData>();
    image->width = width;
    image->height = height;
    image->bitCount = format.bitCount;
    image->topDown = true;
    image->bitFields = format.bitFields;
    image->red = format.red;
    image->green = format.green;
    image->blue = format.blue;
    image->colours = format.colours;
    image->colourCount = format.colourCount;
    image->hasPalette = format.hasPalette;
    image->rowSize = std::size_t(RowSize(std::uint64_t(width), format.bitCount));
    // Depends on rowSize just computed: storage is one row's bytes times height, and every byte
    // starts as zero.
    image->storageSize = image->rowSize * std::size_t(height);
    image->pixels = AllocateZeroedPixels(image->storageSize);
    return image;
}

}  // namespace korvanix
