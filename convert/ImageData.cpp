/*
 * Stores pixels of 1 to 32 bits in padded rows and translates between stored values and TColor.
 * Reads go through StoredValue, which copes with rows held in full or in part; Pixel then finds
 * the colour through the table or the channel masks. Encode goes the opposite way and StoreRaw
 * writes its result. Describe sets up the format without pixels and MakeStorage adds them within
 * the size bound, but masks and table are left to the caller and must be set before colours are
 * converted.
 */
#include "ImageData.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "Errors.h"

namespace korvanix {

// Measures from the lowest to the highest set bit: 0x07E0 gives shift 5 and 6 bits. Gaps inside a
// mask count as bits. A mask of 0 is left out because countr_zero would return 32, which is no
// valid shift for a 32-bit value.
ChannelMask MakeChannelMask(std::uint32_t mask) {
    ChannelMask channel;
    channel.mask = mask;
    if (mask != 0) {
        channel.shift = std::countr_zero(mask);
        channel.bits = 32 - std::countl_zero(mask) - channel.shift;
    }
    return channel;
}

// Rounds up to whole 4-byte units: 33 pixels of 1 bit give (33 + 31) / 32 = 2 units, so 8 bytes.
std::uint64_t RowSize(std::uint64_t width, int bitCount) {
    return ((width * std::uint64_t(bitCount) + 31) / 32) * 4;
}

namespace {

// An n-bit channel value becomes 8 bits: narrower values repeat their bits
// downwards (5 bits: (v<<3)|(v>>2)), wider ones keep their top 8 bits.
std::uint8_t WidenChannel(std::uint32_t pixel, const ChannelMask& channel) {
    if (channel.bits == 0)
        return 0;
    const std::uint32_t value = (pixel & channel.mask) >> channel.shift;
    if (channel.bits >= 8)
        return std::uint8_t(value >> (channel.bits - 8));
    // The value is repeated until 8 bits are covered, the last copy cut off on the right. For 3
    // bits and value 5 the positions are 5, 2 and -1: 160 | 20 | 2 = 182. This way the largest
    // value widens to exactly 255.
    std::uint32_t result = 0;
    for (int position = 8 - channel.bits; position > -channel.bits; position -= channel.bits)
        result |= position >= 0 ? value << position : value >> -position;
    return std::uint8_t(result);
}

// Keeps the top bits of a narrower channel, so 255 becomes 31 in 5 bits; a wider channel gets
// zeros below. The final mask drops bits that fall into a gap of the channel's mask.
std::uint32_t NarrowChannel(std::uint8_t value, const ChannelMask& channel) {
    if (channel.bits == 0)
        return 0;
    const std::uint32_t scaled =
        channel.bits >= 8 ? std::uint32_t(value) << (channel.bits - 8) : std::uint32_t(value) >> (8 - channel.bits);
    return (scaled << channel.shift) & channel.mask;
}

// Below 8 bits the leftmost pixel sits in the highest bits: at 1 bit, x = 10 is in byte 1, shifted
// down by 5. Deeper pixels are stored low byte first.
std::uint32_t ReadPacked(const std::uint8_t* row, int x, int bitCount) {
    switch (bitCount) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        case 8:
            return row[x];
        case 16:
            return std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
        case 24: {
            const std::uint8_t* p = row + 3 * x;
            return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
        }
        default: {
            const std::uint8_t* p = row + 4 * x;
            return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                   (std::uint32_t(p[3]) << 24);
        }
    }
}

void WritePacked(std::uint8_t* row, int x, int bitCount, std::uint32_t value) {
    switch (bitCount) {
        case 1: {
            const std::uint8_t bit = std::uint8_t(0x80 >> (x & 7));
            // Neighbouring pixels share this byte, so just one bit may change.
            row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
            break;
        }
        case 4: {
            std::uint8_t& byte = row[x >> 1];
            byte = (x & 1) ? std::uint8_t((byte & 0xF0) | (value & 0x0F))
                           : std::uint8_t((byte & 0x0F) | ((value & 0x0F) << 4));
            break;
        }
        case 8:
            row[x] = std::uint8_t(value);
            break;
        case 16:
            row[2 * x] = std::uint8_t(value);
            row[2 * x + 1] = std::uint8_t(value >> 8);
            break;
        case 24:
            row[3 * x] = std::uint8_t(value);
            row[3 * x + 1] = std::uint8_t(value >> 8);
            row[3 * x + 2] = std::uint8_t(value >> 16);
            break;
        default:
            row[4 * x] = std::uint8_t(value);
            row[4 * x + 1] = std::uint8_t(value >> 8);
            row[4 * x + 2] = std::uint8_t(value >> 16);
            row[4 * x + 3] = std::uint8_t(value >> 24);
            break;
    }
}

}  // namespace

TColor ImageData::IndexColor(std::uint32_t index) const {
    // Pixels may hold indexes beyond the table, for example 200 with 16 colours.
    if (index >= std::uint32_t(colorCount))
        return clBlack;
    const RgbQuad& entry = colors[index];
    return RgbToColor(entry.red, entry.green, entry.blue);
}

namespace {

// A pixel of a row that holds only some of its bytes: the bytes it holds,
// 0 for the others.
std::uint32_t ReadPackedHeld(const HeldSpan& span, int x, int bitCount) {
    if (bitCount < 8) {
        // One byte is fetched and x reduced to the position within it: at 4 bits, x = 5 lies in
        // byte 2 as pixel 1.
        const std::uint8_t byte = span.At(std::size_t(x) * std::size_t(bitCount) / 8);
        return ReadPacked(&byte, x % (8 / bitCount), bitCount);
    }
    const std::size_t bytes = std::size_t(bitCount / 8);
    std::uint8_t pixel[4] = {};
    for (std::size_t i = 0; i < bytes; ++i)
        pixel[i] = span.At(std::size_t(x) * bytes + i);
    return ReadPacked(pixel, 0, bitCount);
}

}  // namespace

std::uint32_t ImageData::StoredValue(int x, int y) const {
    // Index storage takes one byte per pixel whatever bitCount says. The coordinates are not
    // checked here and must lie inside the image.
    const int bits = indexStorage ? 8 : bitCount;
    if (held.HoldsAll())
        return ReadPacked(Row(y), x, bits);
    return ReadPackedHeld(HeldBytes(y), x, bits);
}

TColor ImageData::Pixel(int x, int y) const {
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
        default:
            return RgbToColor(WidenChannel(value, red), WidenChannel(value, green), WidenChannel(value, blue));
    }
}

std::uint32_t ImageData::RawPixel(int x, int y) const {
    if (indexStorage)
        return ColorToPixel32(Pixel(x, y));
    const std::uint32_t value = StoredValue(x, y);
    // Bits outside the masks are dropped so that the result can be compared with Encode's, as
    // TCanvas::CopyRect does: a stored 0xFFFFFFFF on a display image gives 0x00FFFFFF, the same as
    // encoded white.
    if (bitCount == 16 || bitCount == 32)
        return value & (red.mask | green.mask | blue.mask);
    return value;
}

std::uint32_t ImageData::Encode(TColor rgb) const {
    const std::uint8_t r = RedOf(rgb), g = GreenOf(rgb), b = BlueOf(rgb);
    if (bitCount <= 8) {
        // The nearest table colour; index 0 for an image without a table.
        std::uint32_t best = 0;
        int bestDistance = -1;
        for (std::size_t i = 0; i < std::size_t(colorCount); ++i) {
            const int dr = colors[i].red - r, dg = colors[i].green - g, db = colors[i].blue - b;
            const int distance = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near or duplicate
            // colours.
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

// Writes in the layout of bitCount, so the image must not use index storage.
void ImageData::StoreRaw(int x, int y, std::uint32_t raw) {
    WritePacked(Row(y), x, bitCount, raw);
}

namespace {

// Takes over a block from malloc or calloc, so PixelStorage has to release it with free.
PixelStorage Checked(void* bytes) {
    if (!bytes)
        throw EOutOfMemory(messages::kOutOfMemory, "the system has no memory for the pixels");
    return PixelStorage(static_cast<std::uint8_t*>(bytes));
}

}  // namespace

PixelStorage AllocatePixels(std::size_t size) {
    // Asks for at least 1 byte because malloc(0) may return null, which Checked would report as
    // lack of memory.
    return Checked(std::malloc(std::max<std::size_t>(size, 1)));
}

PixelStorage AllocateZeroedPixels(std::size_t size) {
    return Checked(std::calloc(std::max<std::size_t>(size, 1), 1));
}

std::shared_ptr<ImageData> ImageData::Describe(const ImageFormat& format, bool indexStorage) {
    auto image = std::make_shared<ImageData>();
    // Assigns just the format part, so Clone can pass a whole image without its pixels coming
    // along.
    static_cast<ImageFormat&>(*image) = format;
    image->indexStorage = indexStorage;
    image->rowSize =
        indexStorage ? std::size_t(format.width) : std::size_t(RowSize(std::uint64_t(format.width), format.bitCount));
    return image;
}

std::shared_ptr<ImageData> ImageData::Create(const ImageFormat& format, PixelFill fill) {
    auto image = Describe(format);
    const std::uint64_t full = image->FullStorageSize();
    // Compared while still 64 bits wide, since narrowing to a smaller size_t could bring an
    // oversized value under the bound.
    if (full > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory,
                           "pixel storage of " + std::to_string(full) + " bytes is above the bound");
    image->MakeStorage(std::size_t(full), fill);
    return image;
}

void ImageData::MakeStorage(std::size_t bytes, PixelFill fill) {
    if (bytes > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory,
                           "pixel storage of " + std::to_string(bytes) + " bytes is above the bound");
    // If the allocation throws, the former pixels and storageSize remain as they were.
    pixels = fill == PixelFill::Zeroed ? AllocateZeroedPixels(bytes) : AllocatePixels(bytes);
    storageSize = bytes;
}

std::shared_ptr<ImageData> ImageData::Clone() const {
    if (HoldsEverything()) {
        auto copy = Describe(*this);
        copy->MakeStorage(storageSize, PixelFill::Uninitialized);
        std::memcpy(copy->pixels.get(), pixels.get(), storageSize);
        return copy;
    }
    // Pixels that are not held are written out in full.
    auto copy = Create(*this, PixelFill::Zeroed);
    for (int y = 0; y < height; ++y) {
        // A row with no held bytes is already 0 in the zeroed copy.
        if (HeldBytes(y).first == HeldBytes(y).end)
            continue;
        // StoreRaw writes by bitCount, so an index first becomes a pixel value through RawPixel;
        // other values are copied with their unused bits.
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
    if (width <= 0 || height <= 0)
        throw EOutOfResources(messages::kOutOfResources, "image of " + size);
    // Tested ahead of Create, whose own check would raise EOutOfMemory instead. The storage comes
    // back uninitialized, so callers must fill it.
    if (RowSize(std::uint64_t(width), bitCount) * std::uint64_t(height) > kMaxPixelStorage)
        throw EOutOfResources(messages::kOutOfResources, "image of " + size + " above the bound");
    ImageFormat format;
    format.width = width;
    format.height = height;
    format.bitCount = bitCount;
    format.topDown = true;
    return ImageData::Create(format, PixelFill::Uninitialized);
}

}  // namespace

std::shared_ptr<ImageData> NewDisplayImage(int width, int height) {
    auto image = NewImage(width, height, 32);
    image->red = MakeChannelMask(0x00FF0000);
    image->green = MakeChannelMask(0x0000FF00);
    image->blue = MakeChannelMask(0x000000FF);
    // Makes the image white; the fourth byte of each pixel becomes 0xFF too, but lies outside the
    // masks.
    std::memset(image->pixels.get(), 0xFF, image->storageSize);
    return image;
}

std::shared_ptr<ImageData> NewMonochromeImage(int width, int height) {
    auto image = NewImage(width, height, 1);
    image->colorCount = 2;
    image->colors[1] = RgbQuad{0xFF, 0xFF, 0xFF, 0};
    // Starts with index 0 in all pixels; index 1 is white.
    std::memset(image->pixels.get(), 0, image->storageSize);
    return image;
}

}  // namespace korvanix
