#include "BenchBitmaps.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "PlainRead.h"

namespace korvanix::bench {
namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// File header, 40-byte information header and colour table.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, int compression, std::uint32_t pixelBytes)
{
    const std::uint32_t tableBytes = bitCount <= 8 ? 4u << bitCount : 0;
    const std::uint32_t offset = 14 + 40 + tableBytes;
    std::vector<std::uint8_t> out = {'B', 'M'};
    PutLe(out, offset + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    PutLe(out, static_cast<std::uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<std::uint32_t>(bitCount), 2);
    PutLe(out, static_cast<std::uint32_t>(compression), 4);
    PutLe(out, compression == 0 ? 0 : pixelBytes, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (std::uint32_t i = 0; i < tableBytes / 4; ++i) {
        out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7), 0});
    }
    return out;
}

std::uint8_t IndexAt(int x, int y) { return static_cast<std::uint8_t>(x / 7 + y / 5 + ((x ^ y) >> 6)); }

// Runs of 3 to 31 pixels, every fourth stretch stored as an absolute run of
// different indexes, each row closed by an end-of-line code.
std::vector<std::uint8_t> RunLengthRows(int width, int height)
{
    std::vector<std::uint8_t> codes;
    for (int y = 0; y < height; ++y) {
        int segment = 0;
        for (int x = 0; x < width; ++segment) {
            const int length = std::min(3 + (x * 7 + y * 13 + segment * 5) % 29, width - x);
            if (segment % 4 == 3 && length >= 3) {
                codes.insert(codes.end(), {0, static_cast<std::uint8_t>(length)});
                for (int i = 0; i < length; ++i)
                    codes.push_back(IndexAt(x + i * 11, y));
                if (length % 2 != 0)
                    codes.push_back(0);
            } else {
                codes.insert(codes.end(), {static_cast<std::uint8_t>(length), IndexAt(x, y)});
            }
            x += length;
        }
        codes.insert(codes.end(), {0, 0});
    }
    codes.insert(codes.end(), {0, 1});
    return codes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& head,
               const std::vector<std::uint8_t>& body)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    if (!out.good())
        throw std::runtime_error("cannot write " + path.string());
}

BenchBitmap Uncompressed(const std::filesystem::path& folder, int side, int bitCount, const std::string& name)
{
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(side) * bitCount + 31) / 32 * 4;
    std::vector<std::uint8_t> pixels(rowSize * side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = pixels.data() + rowSize * y;
        for (int x = 0; x < side; ++x) {
            if (bitCount == 8) {
                row[x] = IndexAt(x, y);
            } else {
                row[3 * x] = static_cast<std::uint8_t>(x);
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);
            }
        }
    }
    BenchBitmap bitmap{name, folder / (name + ".bmp"), side, side, bitCount, false, 0, pixels.size()};
    const auto head = Headers(side, side, bitCount, 0, static_cast<std::uint32_t>(pixels.size()));
    WriteFile(bitmap.path, head, pixels);
    bitmap.fileBytes = head.size() + pixels.size();
    return bitmap;
}

BenchBitmap RunLength(const std::filesystem::path& folder, int side, const std::string& name)
{
    const std::vector<std::uint8_t> codes = RunLengthRows(side, side);
    BenchBitmap bitmap{name, folder / (name + ".bmp"), side, side, 8, true, 0,
                       static_cast<std::uint64_t>(side) * side * 4};
    const auto head = Headers(side, side, 8, 1, static_cast<std::uint32_t>(codes.size()));
    WriteFile(bitmap.path, head, codes);
    bitmap.fileBytes = head.size() + codes.size();
    return bitmap;
}

}  // namespace

std::vector<BenchBitmap> WriteBenchBitmaps(const std::filesystem::path& folder)
{
    std::vector<BenchBitmap> bitmaps;
    for (const auto& [side, megapixels] : {std::pair{1024, "1mp"}, {4096, "16mp"}, {8192, "64mp"}}) {
        bitmaps.push_back(Uncompressed(folder, side, 8, std::string("pal8-") + megapixels));
        bitmaps.push_back(Uncompressed(folder, side, 24, std::string("rgb24-") + megapixels));
    }
    bitmaps.push_back(RunLength(folder, 4096, "rle8-16mp"));
    return bitmaps;
}

void WarmPageCache(const std::vector<BenchBitmap>& bitmaps)
{
    for (const BenchBitmap& bitmap : bitmaps)
        ReadWholeFile(bitmap.path);
}

}  // namespace korvanix::bench
