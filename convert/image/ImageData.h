// ImageData: the pixel storage of a TBitmap and the format that gives those
// bytes their meaning. Rows are addressed from the top of the picture as
// displayed, whatever order they are stored in.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "convert/bitmap/PixelFormat.h"
#include "convert/image/Color.h"
#include "convert/image/HeldRows.h"
#include "convert/image/PackedPixels.h"

namespace korvanix {

// The largest pixel storage that a picture's claimed size alone may ask for
// (an image made to a size, or every row of a picture written out in full).
inline constexpr std::uint64_t kMaxPixelStorage = std::uint64_t(1) << 30;

// Pixel bytes from malloc or calloc, released with free.
struct FreePixels {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};
using PixelStorage = std::unique_ptr<std::uint8_t[], FreePixels>;

// Whether new pixel storage is left as it comes or zeroed.
enum class PixelFill { Uninitialized, Zeroed };

struct ImageData : ImageFormat {
    // A run-length picture: shown as 32-bit colour, stored as one colour
    // index per byte (rowSize is then the width).
    bool indexStorage = false;
    // rowSize and storageSize are derived by Describe and MakeStorage alone.
    std::size_t rowSize = 0;      // bytes of one stored row
    std::size_t storageSize = 0;  // bytes of storage made
    PixelStorage pixels;
    // Which stored bytes the storage holds; the rest of the picture reads as 0.
    HeldRows held;

    // An image of this format without storage yet; its stored row size
    // follows from the format (one byte per pixel with index storage).
    static std::shared_ptr<ImageData> Describe(const ImageFormat& format, bool indexStorage = false);
    // An image of this format with storage for every row.
    static std::shared_ptr<ImageData> Create(const ImageFormat& format, PixelFill fill);
    // Makes bytes bytes of storage: every row, or the part of the picture
    // that held says. Raises EOutOfMemory when the memory cannot be had.
    void MakeStorage(std::size_t bytes, PixelFill fill);
    // Bytes that storage for every row takes.
    std::uint64_t FullStorageSize() const { return std::uint64_t(rowSize) * std::uint64_t(height); }

    [[gnu::always_inline]] std::size_t StoredRow(int y) const {
        return static_cast<std::size_t>(topDown ? y : height - 1 - y);
    }
    // Whole rows, for images that hold every byte (HoldsEverything()).
    [[gnu::always_inline]] const std::uint8_t* Row(int y) const { return pixels.get() + rowSize * StoredRow(y); }
    [[gnu::always_inline]] std::uint8_t* Row(int y) { return pixels.get() + rowSize * StoredRow(y); }
    HeldSpan HeldBytes(int y) const { return held.Span(pixels.get(), rowSize, StoredRow(y)); }
    // Every pixel stored in bitCount's format: pixels can be written in place.
    bool HoldsEverything() const { return held.HoldsAll() && !indexStorage; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The colour of a pixel inside the image as 0x00BBGGRR.
    TColor Pixel(int x, int y) const;
    // The colour bits of the stored value (index, or pixel without unused bits).
    std::uint32_t RawPixel(int x, int y) const;
    // The value stored for a pixel (index or packed pixel); 0 where not held.
    std::uint32_t StoredValue(int x, int y) const;
    // The stored value that comes nearest to an RGB colour in this format.
    std::uint32_t Encode(TColor rgb) const;
    // 32 bits with 8-bit channels where the display has them: blue, green,
    // red from the lowest byte up.
    [[gnu::always_inline]] bool InDisplayFormat() const {
        return bitCount == 32 && red.mask == 0x00FF0000 && green.mask == 0x0000FF00 && blue.mask == 0x000000FF;
    }
    void StoreRaw(int x, int y, std::uint32_t raw);

    // Table colour for an index; black beyond the table.
    TColor IndexColor(std::uint32_t index) const;

    // The value stored for a pixel of a row that holds only some of its
    // bytes: the bytes it holds, 0 for the others.
    std::uint32_t HeldValue(int x, int y) const;
    std::uint32_t EncodeInFormat(TColor rgb) const;

    // A full copy, pixels included, that holds every pixel in bitCount's
    // format. Raises EOutOfMemory when memory runs out.
    std::shared_ptr<ImageData> Clone() const;
};

inline TColor ImageData::IndexColor(std::uint32_t index) const {
    if (index >= std::uint32_t(colorCount))
        return clBlack;
    const RgbQuad& entry = colors[index];
    return RgbToColor(entry.red, entry.green, entry.blue);
}

[[gnu::always_inline]] inline std::uint32_t ImageData::StoredValue(int x, int y) const {
    if (held.HoldsAll())
        return ReadPacked(Row(y), x, indexStorage ? 8 : bitCount);
    return HeldValue(x, y);
}

[[gnu::always_inline]] inline TColor ImageData::Pixel(int x, int y) const {
    const std::uint32_t value = StoredValue(x, y);
    if (indexStorage)
        return IndexColor(value);
    switch (bitCount) {
        case 1:
        case 4:
        case 8:
            return IndexColor(value);
        case 24:
            return RgbToColor(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
        case 32:
            if (InDisplayFormat())
                return RgbToColor(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
            [[fallthrough]];
        default:
            return RgbToColor(WidenChannel(value, red), WidenChannel(value, green), WidenChannel(value, blue));
    }
}

inline std::uint32_t ImageData::RawPixel(int x, int y) const {
    if (indexStorage)
        return ColorToPixel32(Pixel(x, y));
    const std::uint32_t value = StoredValue(x, y);
    if (bitCount == 16 || bitCount == 32)
        return value & (red.mask | green.mask | blue.mask);
    return value;
}

inline std::uint32_t ImageData::Encode(TColor rgb) const {
    return InDisplayFormat() ? ColorToPixel32(rgb) : EncodeInFormat(rgb);
}

[[gnu::always_inline]] inline void ImageData::StoreRaw(int x, int y, std::uint32_t raw) {
    WritePacked(Row(y), x, bitCount, raw);
}

// Storage for pixels, left uninitialised, or zeroed. Zeroed storage comes
// from the system already cleared and takes memory only where it is written,
// so a short file that claims a large picture costs little.
// Both raise EOutOfMemory when the storage cannot be had.
PixelStorage AllocatePixels(std::size_t size);
PixelStorage AllocateZeroedPixels(std::size_t size);

// A 32-bit image in the display's format (blue, green, red, unused byte),
// top row first, every pixel white. Raises EOutOfResources when too large.
std::shared_ptr<ImageData> NewDisplayImage(int width, int height);
// A one-bit image with a black and a white entry, every pixel 0 (black).
std::shared_ptr<ImageData> NewMonochromeImage(int width, int height);

}  // namespace korvanix
