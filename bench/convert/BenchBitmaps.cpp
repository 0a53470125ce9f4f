#include "BenchBitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "PlainRead.h"

namespace korvanix::bench {
namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// File header, 40-byte information header and colour table; a negative
// height stores the top row first.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, int compression, std::uint32_t pixelBytes) {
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

std::uint8_t IndexAt(int x, int y) {
    return static_cast<std::uint8_t>(x / 7 + y / 5 + ((x ^ y) >> 6));
}

// Runs of 3 to 31 pixels, every fourth stretch stored as an absolute run of
// different indexes, each row closed by an end-of-line code.
std::vector<std::uint8_t> RunLengthRows(int width, int height) {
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
               const std::vector<std::uint8_t>& body) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    if (!out.good())
        throw std::runtime_error("cannot write " + path.string());
}

std::uint64_t RowBytes(std::uint64_t width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

BenchBitmap Written(const std::filesystem::path& folder, const std::string& name, int width, int height, int bitCount,
                    int compression, const std::vector<std::uint8_t>& body) {
    BenchBitmap bitmap{name, folder / (name + ".bmp"), width, std::abs(height), bitCount, compression != 0, false, 0,
                       0};
    bitmap.pixelStorage = RowBytes(static_cast<std::uint64_t>(width), compression != 0 ? 32 : bitCount) *
                          static_cast<std::uint64_t>(bitmap.height);
    const auto head = Headers(width, height, bitCount, compression, static_cast<std::uint32_t>(body.size()));
    WriteFile(bitmap.path, head, body);
    bitmap.fileBytes = head.size() + body.size();
    return bitmap;
}

// One-bit pixels: blocks of 128 x 128 of one value, so every block of a
// 64 x 64 icon of an 8192-pixel square is of one value and read in full.
bool OneBitAt(int x, int y) {
    return ((x / 128) + (y / 128)) % 3 == 0;
}

BenchBitmap Uncompressed(const std::filesystem::path& folder, int side, int bitCount, const std::string& name) {
    const std::uint64_t rowSize = RowBytes(static_cast<std::uint64_t>(side), bitCount);
    std::vector<std::uint8_t> pixels(rowSize * side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = pixels.data() + rowSize * y;
        for (int x = 0; x < side; ++x) {
            if (bitCount == 1) {
                row[x / 8] |= static_cast<std::uint8_t>(OneBitAt(x, y) << (7 - x % 8));
            } else if (bitCount == 8) {
                row[x] = IndexAt(x, y);
            } else {
                std::uint8_t* pixel = row + (bitCount / 8) * x;
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(y);
                pixel[2] = static_cast<std::uint8_t>(x ^ y);
            }
        }
    }
    return Written(folder, name, side, side, bitCount, 0, pixels);
}

BenchBitmap RunLength(const std::filesystem::path& folder, int side, const std::string& name) {
    return Written(folder, name, side, side, 8, 1, RunLengthRows(side, side));
}

// Files of a few bytes whose headers claim pictures up to the storage bound:
// the pixels they do not hold are 0 (run-length: index 0).
void AddSmallFiles(const std::filesystem::path& folder, std::vector<BenchBitmap>& bitmaps) {
    struct Small {
        const char* name;
        int width;
        int height;  // negative: top row first
        int bitCount;
        int compression;
        std::vector<std::uint8_t> body;
    };
    std::vector<std::uint8_t> rowStarts;  // one pixel at the start of each of 250 rows
    for (int i = 0; i < 250; ++i)
        rowStarts.insert(rowStarts.end(), {1, 5, 0, 0});
    std::vector<std::uint8_t> someBytes(4096);
    for (std::size_t i = 0; i < someBytes.size(); ++i)
        someBytes[i] = static_cast<std::uint8_t>(i * 29);
    const Small smalls[] = {
        {"pal1-tall-63b", 1, -(1 << 28), 1, 0, {0x80}},
        {"pal1-wide-126b", 1 << 30, 1, 1, 0, std::vector<std::uint8_t>(64, 0x55)},
        {"pal1-32768-4kb", 32768, 32768, 1, 0, someBytes},
        {"pal4-32768-4kb", 32768, 32768, 4, 0, someBytes},
        {"pal8-32768-4kb", 32768, 32768, 8, 0, someBytes},
        {"rgb16-16384-4kb", 16384, 16384, 16, 0, someBytes},
        {"rgb24-16384-4kb", 16384, 16384, 24, 0, someBytes},
        {"rgb32-16384-4kb", 16384, 16384, 32, 0, someBytes},
        {"rle8-16000-1kb", 16000, 16000, 8, 1, {0, 1}},
        {"rle4-16000-1kb", 16000, 16000, 4, 2, {0, 1}},
        {"rle8-16000-rows", 16000, 16000, 8, 1, rowStarts},
        {"rle4-16000-rows", 16000, 16000, 4, 2, rowStarts},
    };
    for (const Small& small : smalls) {
        BenchBitmap bitmap =
            Written(folder, small.name, small.width, small.height, small.bitCount, small.compression, small.body);
        bitmap.small = true;
        bitmaps.push_back(bitmap);
    }
}

}  // namespace

std::vector<BenchBitmap> WriteBenchBitmaps(const std::filesystem::path& folder) {
    std::vector<BenchBitmap> bitmaps;
    for (const auto& [side, megapixels] : {std::pair{1024, "1mp"}, {4096, "16mp"}, {8192, "64mp"}}) {
        bitmaps.push_back(Uncompressed(folder, side, 8, std::string("pal8-") + megapixels));
        bitmaps.push_back(Uncompressed(folder, side, 24, std::string("rgb24-") + megapixels));
        bitmaps.push_back(Uncompressed(folder, side, 32, std::string("rgb32-") + megapixels));
    }
    bitmaps.push_back(Uncompressed(folder, 8192, 1, "pal1-64mp"));
    bitmaps.push_back(RunLength(folder, 4096, "rle8-16mp"));
    AddSmallFiles(folder, bitmaps);
    return bitmaps;
}

void WarmPageCache(const std::vector<BenchBitmap>& bitmaps) {
    for (const BenchBitmap& bitmap : bitmaps)
        ReadWholeFile(bitmap.path);
}

}  // namespace korvanix::bench
