/*
 * Writes the bitmap files that the benchmarks read and describes each in a BenchBitmap. The pixels
 * come from fixed formulas, with nothing random, so each run makes the same bytes. Uncompressed,
 * RunLength and AddSmallFiles build a body in memory and hand it to Written, while Huge writes its
 * rows as it makes them; both ways take their header from Headers. WarmPageCache works on the list
 * that WriteBenchBitmaps returns, so the files have to be written first.
 */
#include "bench/convert/BenchBitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "bench/convert/PlainRead.h"

namespace korvanix::bench {
namespace {

// Lowest byte first, as the bitmap format stores numbers: 40 in 4 bytes becomes 28 00 00 00 in
// hexadecimal.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// File header, 40-byte information header and colour table; a negative
// height stores the top row first.
std::vector<std::uint8_t> Headers(int width, int height, int bitCount, int compression, std::uint32_t pixelBytes) {
    // There are 2 to the power bitCount colours of 4 bytes each: 8 bytes for 1 bit, 1024 for 8
    // bits. Deeper pixels hold their colour themselves and have no table.
    const std::uint32_t tableBytes = bitCount <= 8 ? 4u << bitCount : 0;
    const std::uint32_t offset = 14 + 40 + tableBytes;
    std::vector<std::uint8_t> out = {'B', 'M'};
    PutLe(out, offset + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<std::uint32_t>(width), 4);
    // The cast keeps the two's complement bits, so a negative height reaches the file as a
    // negative 32-bit number.
    PutLe(out, static_cast<std::uint32_t>(height), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<std::uint32_t>(bitCount), 2);
    PutLe(out, static_cast<std::uint32_t>(compression), 4);
    // The format lets an uncompressed picture leave its size as 0; a run-length one has to state
    // it.
    PutLe(out, compression == 0 ? 0 : pixelBytes, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    // Entries are blue, green, red and a reserved 0, each wrapping at 256: entry 2 is 2, 253, 14,
    // 0.
    for (std::uint32_t i = 0; i < tableBytes / 4; ++i) {
        out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 7), 0});
    }
    return out;
}

// Indexes change slowly along both axes and wrap at 256. At x = 70, y = 50 the terms are 10, 10
// and 116 >> 6 = 1, giving 21.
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
            // The remainder is 0 to 28, hence 3 to 31, cut to what the row still has. Row 0 starts
            // with a run of 3 at x = 0, then one of 3 + 26 = 29 at x = 3.
            const int length = std::min(3 + (x * 7 + y * 13 + segment * 5) % 29, width - x);
            // After a 0, the counts 0, 1 and 2 are codes of their own (end of line, end of bitmap,
            // move), so an absolute run needs at least 3 pixels. A shorter rest of a row is stored
            // as a plain run.
            if (segment % 4 == 3 && length >= 3) {
                codes.insert(codes.end(), {0, static_cast<std::uint8_t>(length)});
                for (int i = 0; i < length; ++i)
                    codes.push_back(IndexAt(x + i * 11, y));
                // Absolute runs are padded to an even number of bytes; without the 0 a decoder
                // would read the codes that follow one byte off.
                if (length % 2 != 0)
                    codes.push_back(0);
            } else {
                codes.insert(codes.end(), {static_cast<std::uint8_t>(length), IndexAt(x, y)});
            }
            x += length;
        }
        codes.insert(codes.end(), {0, 0});
    }
    // The end-of-bitmap code.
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

// Rows are padded to whole groups of 4 bytes: one pixel of 1 bit takes (1 + 31) / 32 * 4 = 4
// bytes. The 64-bit width keeps the product from overflowing for a row of 2^30 pixels.
std::uint64_t RowBytes(std::uint64_t width, int bitCount) {
    return (width * bitCount + 31) / 32 * 4;
}

BenchBitmap Written(const std::filesystem::path& folder, const std::string& name, int width, int height, int bitCount,
                    int compression, const std::vector<std::uint8_t>& body) {
    BenchBitmap bitmap{
        name, folder / (name + ".bmp"), width, std::abs(height), bitCount, compression != 0, false, false, 0, 0};
    // A run-length picture is counted at 4 bytes a pixel, whatever its index depth: 4096 x 4096
    // counts as 67108864 bytes, though its file is smaller.
    bitmap.pixelStorage = RowBytes(static_cast<std::uint64_t>(width), compression != 0 ? 32 : bitCount) *
                          static_cast<std::uint64_t>(bitmap.height);
    // The header gets the size of the body really written, not that of the claimed picture, so for
    // the small files the two differ widely.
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
    // Starts as zeros, which the |= of the one-bit case relies on; the padding of rows and the
    // fourth byte of 32-bit pixels also stay 0.
    std::vector<std::uint8_t> pixels(rowSize * side);
    for (int y = 0; y < side; ++y) {
        std::uint8_t* row = pixels.data() + rowSize * y;
        for (int x = 0; x < side; ++x) {
            if (bitCount == 1) {
                // The leftmost pixel is the highest bit: x = 0 is bit 7 of byte 0, x = 9 is bit 6
                // of byte 1.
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

// One-bit pixels of a scanned or dithered picture: a gradient of grey levels
// from 24 to 232 over squares of 250 pixels, ordered-dithered in 4 x 4
// tiles, so that both values occur in every tile.
bool DitheredAt(int x, int y) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int level = 24 + (x / 250 + y / 250) % 209;
    // The thresholds run from 8 to 248 in steps of 16. The lowest level, 24, is above 8 and the
    // highest, 232, is below 248, so no tile comes out all of one value.
    return kBayer[y & 3][x & 3] * 16 + 8 < level;
}

// A picture too large to build in memory, written a row at a time.
BenchBitmap Huge(const std::filesystem::path& folder, int side, int bitCount, const std::string& name) {
    const std::uint64_t rowSize = RowBytes(static_cast<std::uint64_t>(side), bitCount);
    BenchBitmap bitmap{name, folder / (name + ".bmp"), side, side, bitCount, false, false, true, 0, 0};
    bitmap.pixelStorage = rowSize * static_cast<std::uint64_t>(side);
    const auto head = Headers(side, side, bitCount, 0, static_cast<std::uint32_t>(bitmap.pixelStorage));
    std::ofstream out(bitmap.path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::vector<std::uint8_t> row(rowSize);
    // One-bit rows change with y mod 4 and y / 250 only: four made per band.
    std::vector<std::vector<std::uint8_t>> band;
    for (int y = 0; y < side; ++y) {
        if (bitCount == 1) {
            if (y % 250 == 0) {
                // Cleared for each band, because the bits are only ever added with |=.
                band.assign(4, std::vector<std::uint8_t>(rowSize, 0));
                for (int r = 0; r < 4; ++r)
                    for (int x = 0; x < side; ++x)
                        band[r][x / 8] |= static_cast<std::uint8_t>(DitheredAt(x, y + r) << (7 - x % 8));
            }
            // Counted from the start of the band, since 250 is not a multiple of 4. Row 257 takes
            // entry 7 % 4 = 3, made for row 253, and both are 1 mod 4.
            row = band[(y % 250) % 4];  // the band row of the same y mod 4
        } else {
            for (int x = 0; x < side; ++x) {
                // Each depth other than 1 is written as 3 bytes a pixel, so this function fits 1
                // and 24 bits only.
                std::uint8_t* pixel = row.data() + 3 * x;
                pixel[0] = static_cast<std::uint8_t>(x);
                pixel[1] = static_cast<std::uint8_t>(y);
                pixel[2] = static_cast<std::uint8_t>(x ^ y);
            }
        }
        out.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    }
    if (!out.good())
        throw std::runtime_error("cannot write " + bitmap.path.string());
    bitmap.fileBytes = head.size() + bitmap.pixelStorage;
    return bitmap;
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
    // A run of one pixel, then an end of line. The 250 rows make 1000 bytes, with no end-of-bitmap
    // code after them.
    for (int i = 0; i < 250; ++i)
        rowStarts.insert(rowStarts.end(), {1, 5, 0, 0});
    std::vector<std::uint8_t> someBytes(4096);
    // As 29 is odd, each stretch of 256 bytes holds every byte value once.
    for (std::size_t i = 0; i < someBytes.size(); ++i)
        someBytes[i] = static_cast<std::uint8_t>(i * 29);
    // Several claims come to exactly 2^30 bytes of rows: 2^28 rows of 4 bytes, 32768 x 32768 at 8
    // bits, 16384 x 16384 at 32 bits. The first file is 14 + 40 + 8 + 1 = 63 bytes long, as its
    // name says.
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
        // Set afterwards, because Written leaves this flag false.
        bitmap.small = true;
        bitmaps.push_back(bitmap);
    }
}

}  // namespace

std::vector<BenchBitmap> WriteBenchBitmaps(const std::filesystem::path& folder) {
    std::vector<BenchBitmap> bitmaps;
    // The first pair fixes the element type for the plain braces after it.
    for (const auto& [side, megapixels] : {std::pair{1024, "1mp"}, {4096, "16mp"}, {8192, "64mp"}}) {
        bitmaps.push_back(Uncompressed(folder, side, 8, std::string("pal8-") + megapixels));
        bitmaps.push_back(Uncompressed(folder, side, 24, std::string("rgb24-") + megapixels));
        bitmaps.push_back(Uncompressed(folder, side, 32, std::string("rgb32-") + megapixels));
    }
    bitmaps.push_back(Uncompressed(folder, 8192, 1, "pal1-64mp"));
    bitmaps.push_back(RunLength(folder, 4096, "rle8-16mp"));
    // These two files alone take about 972 MB and 450 MB of the folder's disk.
    bitmaps.push_back(Huge(folder, 18000, 24, "rgb24-324mp"));
    bitmaps.push_back(Huge(folder, 60000, 1, "pal1-3600mp"));
    AddSmallFiles(folder, bitmaps);
    return bitmaps;
}

// The bytes read are dropped. What counts is that the files then lie in the page cache, as far as
// memory allows, so that later timings depend less on the disk.
void WarmPageCache(const std::vector<BenchBitmap>& bitmaps) {
    for (const BenchBitmap& bitmap : bitmaps)
        ReadWholeFile(bitmap.path);
}

}  // namespace korvanix::bench
