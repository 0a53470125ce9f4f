/*
 * Creates, copies and encodes pixel storage. Describe sets up the format and row size without
 * memory, MakeStorage attaches the memory, and Create joins the two under a size bound; the
 * display and one-bit constructors then fill what Create returns. Clone turns partly held pixels
 * into fully stored ones, and HeldValue reads a pixel whose bytes may be only partly there.
 */
#include "convert/image/ImageData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "failure/Failure.h"

namespace korvanix {

// Gathers the pixel byte by byte, since the held span can end inside it; a missing byte counts as
// 0. Below 8 bits one byte is enough: at 4 bits, x = 5 lies in byte 2, position 1.
std::uint32_t ImageData::HeldValue(int x, int y) const {
    const HeldSpan span = HeldBytes(y);
    const int bits = indexStorage ? 8 : bitCount;
    std::uint8_t pixel[4] = {};
    if (bits < 8) {
        pixel[0] = span.At(std::size_t(x) * std::size_t(bits) / 8);
        return ReadPacked(pixel, x % (8 / bits), bits);
    }
    const std::size_t bytes = std::size_t(bits / 8);
    for (std::size_t i = 0; i < bytes; ++i)
        pixel[i] = span.At(std::size_t(x) * bytes + i);
    return ReadPacked(pixel, 0, bits);
}

std::uint32_t ImageData::EncodeInFormat(TColor rgb) const {
    const std::uint8_t r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    if (bitCount <= 8) {
        // The nearest table colour; index 0 for an image without a table.
        std::uint32_t best = 0;
        int bestDistance = -1;
        for (std::size_t i = 0; i < std::size_t(colorCount); ++i) {
            const int dr = colors[i].red - r, dg = colors[i].green - g, db = colors[i].blue - b;
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison lets the lowest index win a tie. With black and white in the
            // table, grey 0x808080 is 49152 from black and 48387 from white, so it becomes white.
            if (bestDistance < 0 || distance < bestDistance) {
                best = std::uint32_t(i);
                bestDistance = distance;
            }
        }
        return best;
    }
    if (bitCount == 24)
        return std::uint32_t(b) | (std::uint32_t(g) << 8) | (std::uint32_t(r) << 16);
    return NarrowChannel(r, red) | NarrowChannel(g, green) | NarrowChannel(b, blue);
}

namespace {

PixelStorage Checked(void* bytes) {
    if (!bytes)
        throw EOutOfMemory(messages::kOutOfMemory, "the system has no memory for the pixels");
    return PixelStorage(static_cast<std::uint8_t*>(bytes));
}

}  // namespace

PixelStorage AllocatePixels(std::size_t size) {
    // At least one byte is requested because malloc(0) may return null, which Checked would report
    // as lack of memory.
    return Checked(std::malloc(std::max<std::size_t>(size, 1)));
}

PixelStorage AllocateZeroedPixels(std::size_t size) {
    return Checked(std::calloc(std::max<std::size_t>(size, 1), 1));
}

std::shared_ptr<ImageData> ImageData::Describe(const ImageFormat& format, bool indexStorage) {
    auto image = std::make_shared<ImageData>();
    // Copies only the ImageFormat part; the new image has no storage until MakeStorage runs.
    static_cast<ImageFormat&>(*image) = format;
    image->indexStorage = indexStorage;
    image->rowSize =
        indexStorage ? std::size_t(format.width) : std::size_t(RowSize(std::uint64_t(format.width), format.bitCount));
    return image;
}

std::shared_ptr<ImageData> ImageData::Create(const ImageFormat& format, PixelFill fill) {
    auto image = Describe(format);
    // Kept in 64 bits until the bound is checked, so that the narrowing to size_t below cannot
    // hide an oversized picture.
    const std::uint64_t full = image->FullStorageSize();
    if (full > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory,
                           "pixel storage of " + std::to_string(full) + " bytes is above the bound");
    image->MakeStorage(std::size_t(full), fill);
    return image;
}

void ImageData::MakeStorage(std::size_t bytes, PixelFill fill) {
    pixels = fill == PixelFill::Zeroed ? AllocateZeroedPixels(bytes) : AllocatePixels(bytes);
    // Set after the allocation, which can throw, so the size does not get ahead of the memory.
    storageSize = bytes;
}

std::shared_ptr<ImageData> ImageData::Clone() const {
    if (HoldsEverything()) {
        auto copy = Describe(*this);
        // Uninitialized is enough here, as the memcpy overwrites every byte.
        copy->MakeStorage(storageSize, PixelFill::Uninitialized);
        std::memcpy(copy->pixels.get(), pixels.get(), storageSize);
        return copy;
    }
    // Pixels that are not held are written out in full.
    auto copy = Create(*this, PixelFill::Zeroed);
    // Rows that hold nothing are skipped, which is right only because the copy starts zeroed and
    // bytes not held read as 0.
    for (int y = 0; y < height; ++y) {
        if (HeldBytes(y).first == HeldBytes(y).end)
            continue;
        for (int x = 0; x < width; ++x)
            copy->StoreRaw(x, y, indexStorage ? RawPixel(x, y) : StoredValue(x, y));
    }
    return copy;
}

namespace {

// A top-down image for drawing into. Our stand-in for the desktop's
// device-dependent images refuses a size it cannot hold with the desktop's
// "Out of system resources".
std::shared_ptr<ImageData> NewImage(int width, int height, int bitCount) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // Comes before the casts to unsigned below, where a negative size would turn into a huge one.
    if (width <= 0 || height <= 0)
        throw EOutOfResources(messages::kOutOfResources, "image of " + size);
    // Create tests the same bound but raises EOutOfMemory; testing it here first gives callers
    // EOutOfResources instead.
    if (RowSize(std::uint64_t(width), bitCount) * std::uint64_t(height) > kMaxPixelStorage)
        throw EOutOfResources(messages::kOutOfResources, "image of " + size + " above the bound");
    ImageFormat format;
    format.width = width;
    format.height = height;
    format.bitCount = bitCount;
    format.topDown = true;
    // The pixels are left unset, so each caller has to fill them before handing the image out.
    return ImageData::Create(format, PixelFill::Uninitialized);
}

}  // namespace

std::shared_ptr<ImageData> NewDisplayImage(int width, int height) {
    auto image = NewImage(width, height, 32);
    image->red = MakeChannelMask(0x00FF0000);
    image->green = MakeChannelMask(0x0000FF00);
    image->blue = MakeChannelMask(0x000000FF);
    // Makes every pixel white and also sets the unused top byte to 0xFF, so stored pixels must be
    // compared with that byte masked off.
    std::memset(image->pixels.get(), 0xFF, image->storageSize);
    return image;
}

std::shared_ptr<ImageData> NewMonochromeImage(int width, int height) {
    auto image = NewImage(width, height, 1);
    // EncodeInFormat searches this many entries; with 0 it would store every colour as index 0.
    image->colorCount = 2;
    image->colors[1] = RgbQuad{0xFF, 0xFF, 0xFF, 0};
    std::memset(image->pixels.get(), 0, image->storageSize);
    return image;
}

}  // namespace korvanix
