// The headers of a Windows bitmap (.bmp) file: what its pixel data is and
// where it lies. Every reading of a bitmap starts here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "convert/bitmap/ByteSource.h"
#include "convert/bitmap/PixelFormat.h"

namespace korvanix {

// What the headers say about a bitmap's pixel data.
struct PixelLayout {
    ImageFormat format;        // size, format and colour table of the picture
    int runLengthBits = 0;     // 8 for BI_RLE8, 4 for BI_RLE4, 0 uncompressed
    std::size_t rowSize = 0;   // bytes of one stored row; 0 for run-length data
    std::uint64_t offset = 0;  // where the pixel data starts in the source
    std::uint64_t size = 0;    // pixel bytes to read: what the header gives, at most what the source holds
};

// Reads the headers, colour masks and colour table from the start of source,
// which is left at the pixel data. An empty source gives nothing (an image
// without pixels). Raises EReadError "Stream read error" for a part cut
// short and EInvalidGraphic "Bitmap image is not valid" for headers no image
// can be made of.
std::optional<PixelLayout> ReadPixelLayout(ByteSource& source);

// Reads exactly count bytes of the part named what, or raises "Stream read
// error" saying how much of it the source holds.
void ReadExact(ByteSource& source, void* destination, std::size_t count, const char* what);

}  // namespace korvanix
