#include "convert/image/WholeBitmap.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "convert/bitmap/BitmapReader.h"
#include "convert/image/RunLengthPicture.h"

namespace korvanix {

namespace {

// Uncompressed pixels keep the file's format: read in one piece straight into
// the image's storage. Storage is made for the bytes the file holds; the rest
// of the picture is not held and reads as 0.
void ReadUncompressed(ByteSource& source, const PixelLayout& layout, ImageData& image) {
    const std::uint64_t fullSize = image.FullStorageSize();
    const std::size_t count = std::size_t(std::min<std::uint64_t>(layout.size, fullSize));
    // Zeroed storage takes memory only where it is written: a file's holes
    // are left as they are.
    image.MakeStorage(count, PixelFill::Zeroed);
    if (count < fullSize)
        image.held = HeldRows::Prefix(count);
    const std::size_t got = source.ReadIntoZeroedAt(layout.offset, image.pixels.get(), count);
    CheckPixelRead(source, layout.offset, got, count);
}

// Run-length data is read into a buffer of its own and decoded from it. Like
// the pixels above, the buffer takes memory where the file holds data.
void ReadRunLength(ByteSource& source, const PixelLayout& layout, ImageData& image) {
    const std::size_t count = std::size_t(layout.size);
    const PixelStorage compressed = AllocateZeroedPixels(count);
    const std::size_t got = source.ReadIntoZeroedAt(layout.offset, compressed.get(), count);
    CheckPixelRead(source, layout.offset, got, count);
    DecodeRunLength(compressed.get(), count, layout.runLengthBits, image);
}

}  // namespace

std::shared_ptr<ImageData> ReadWholeBitmap(ByteSource& source) {
    if (!source.Size())
        throw std::logic_error("the whole picture is read from a source of known size");
    const std::optional<PixelLayout> layout = ReadPixelLayout(source);
    if (!layout)
        return nullptr;
    const bool runLength = layout->runLengthBits != 0;
    std::shared_ptr<ImageData> image = ImageData::Describe(layout->format, runLength);
    if (runLength)
        ReadRunLength(source, *layout, *image);
    else
        ReadUncompressed(source, *layout, *image);
    return image;
}

}  // namespace korvanix
