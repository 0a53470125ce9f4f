// The Windows bitmap (.bmp) reader behind TBitmap::LoadFromFile and
// TBitmap::LoadFromMemory.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "convert/bitmap/ByteSource.h"
#include "convert/image/ImageData.h"

namespace korvanix {

// What the headers say about a bitmap's pixel data.
struct PixelLayout {
    // Size, format and colour table of the picture; no storage yet.
    std::shared_ptr<ImageData> image;
    int runLengthBits = 0;     // 8 for BI_RLE8, 4 for BI_RLE4, 0 uncompressed
    std::uint64_t offset = 0;  // where the pixel data starts in the source
    std::uint64_t size = 0;    // pixel bytes to read: what the header gives, at most what the source holds
};

// Reads the headers, colour masks and colour table from the start of source,
// which is left at the pixel data. An empty source gives nothing (an image
// without pixels). Raises as ReadBitmap does for what it reads.
std::optional<PixelLayout> ReadPixelLayout(ByteSource& source);

// Reads a whole bitmap from source. An empty source gives null (an image
// without pixels). Raises EReadError, EInvalidGraphic or EOutOfMemory with
// the catalogue's text when the bytes do not make a picture.
std::shared_ptr<ImageData> ReadBitmap(ByteSource& source);

}  // namespace korvanix
