#include "convert/icon/IconFile.h"

#include <cstring>

#include "convert/LittleEndian.h"
#include "convert/icon/IconImage.h"
#include "convert/image/ImageData.h"
#include "failure/Failure.h"
#include "fileio/FileReplace.h"

namespace korvanix {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendLittle(out, value, 2);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendLittle(out, value, 4);
}

std::uint32_t Stride(int width, int bitCount) {
    return std::uint32_t(RowSize(std::uint64_t(width), bitCount));
}

// Colour pixels bottom row first, blue, green, red and a fourth byte that is
// 0xFF where the mask shows the pixel (opaque) and 0 where it is transparent.
void PutColorPixels(std::vector<std::uint8_t>& out, const ImageData& color, const ImageData& mask) {
    std::size_t at = out.size();
    out.resize(at + 4 * std::size_t(color.width) * std::size_t(color.height));
    const bool rowsAsStored = color.InDisplayFormat() && color.HoldsEverything() && mask.HoldsEverything();
    for (int y = color.height - 1; y >= 0; --y) {
        if (rowsAsStored) {
            // The stored pixel holds blue, green and red in file order already.
            const std::uint8_t* pixels = color.Row(y);
            const std::uint8_t* bits = mask.Row(y);
            for (int x = 0; x < color.width; ++x, at += 4) {
                const std::uint32_t alpha = (bits[x >> 3] & (0x80 >> (x & 7))) != 0 ? 0x00 : 0xFF;
                const std::uint32_t pixel = (ReadPacked(pixels, x, 32) & 0x00FFFFFF) | (alpha << 24);
                std::memcpy(out.data() + at, &pixel, 4);
            }
            continue;
        }
        for (int x = 0; x < color.width; ++x) {
            const TColor pixel = color.Pixel(x, y);
            out[at++] = BlueOf(pixel);
            out[at++] = GreenOf(pixel);
            out[at++] = RedOf(pixel);
            out[at++] = mask.RawPixel(x, y) == 1 ? 0x00 : 0xFF;
        }
    }
}

// Mask bits bottom row first, leftmost pixel in the highest bit, rows padded
// with zero bytes to a multiple of 4.
void PutMaskBits(std::vector<std::uint8_t>& out, const ImageData& mask) {
    const std::uint32_t stride = Stride(mask.width, 1);
    for (int y = mask.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        out.resize(rowStart + stride, 0);
        std::uint8_t* row = out.data() + rowStart;
        if (mask.HoldsEverything()) {
            // The stored row as it is, without the bits past the last pixel.
            const std::size_t whole = std::size_t(mask.width) / 8;
            std::memcpy(row, mask.Row(y), whole);
            if (const int rest = mask.width % 8)
                row[whole] = std::uint8_t(mask.Row(y)[whole] & (0xFF00 >> rest));
            continue;
        }
        for (int x = 0; x < mask.width; ++x)
            if (mask.RawPixel(x, y) == 1)
                row[std::size_t(x >> 3)] |= std::uint8_t(0x80 >> (x & 7));
    }
}

std::vector<std::uint8_t> BuildIconFile(const IconImage& icon) {
    const ImageData* color = icon.color.Data();
    const ImageData* mask = icon.mask.Data();
    if (!color || !mask || color->bitCount != 32 || mask->bitCount != 1 || color->width != mask->width ||
        color->height != mask->height)
        throw EInvalidGraphic(messages::kBitmapNotValid,
                              "the icon's colour image is not 32-bit or its mask not one-bit of the same size");

    const int w = color->width, h = color->height;
    const std::uint32_t depth = std::uint32_t(icon.color.Planes() * icon.color.BitsPerPixel());
    const std::uint32_t colorInfoSize = 40;
    const std::uint32_t colorBitsSize = Stride(w, int(depth)) * std::uint32_t(h);
    const std::uint32_t maskBitsSize = Stride(w, 1) * std::uint32_t(h);
    const std::uint32_t resourceSize = colorInfoSize + colorBitsSize + maskBitsSize;

    std::vector<std::uint8_t> out;
    out.reserve(22 + resourceSize);
    // File header: reserved, resource type 1 (icon), one image.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    // Directory entry: width and height bytes, the colour field holding the
    // depth as one 16-bit value, planes 0, bit count 0, size, offset.
    out.push_back(std::uint8_t(w));
    out.push_back(std::uint8_t(h));
    Put16(out, depth);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, resourceSize);
    Put32(out, 22);
    // Colour image header; its height counts the colour rows and the mask rows.
    Put32(out, 40);
    Put32(out, std::uint32_t(w));
    Put32(out, std::uint32_t(2 * h));
    Put16(out, 1);
    Put16(out, depth);
    Put32(out, 0);
    Put32(out, colorBitsSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    PutColorPixels(out, *color, *mask);
    PutMaskBits(out, *mask);
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIconFile(const TIcon& icon) {
    const std::shared_ptr<IconImage>& image = icon.Image();
    if (!image)
        throw EInvalidGraphic(messages::kIconNotValid, "the icon holds no image");
    return BuildIconFile(*image);
}

void SaveIconFile(const TIcon& icon, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeIconFile(icon);
    ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace korvanix
