// The large bitmaps the benchmarks measure, written into a scratch folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvanix::bench {

struct BenchBitmap {
    std::string name;  // "rgb24-16mp"
    std::filesystem::path path;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool runLength = false;  // BI_RLE8 or BI_RLE4
    bool small = false;      // a small file that claims a large picture
    bool huge = false;       // too large to load whole: only the sampled readings are measured
    std::uint64_t fileBytes = 0;
    std::uint64_t pixelStorage = 0;  // bytes of the picture's pixels in its own format (run-length: 32 bits)
};

// Uncompressed 8-, 24- and 32-bit bitmaps of 1, 16 and 64 megapixels, a
// 64-megapixel one-bit bitmap whose icon blocks are each of one value (the
// fold reads all of it), a 16-megapixel RLE8 bitmap, small files that claim
// pictures up to the storage bound, of every bit count and compression, and
// two huge pictures: 18000 x 18000 at 24 bits (972 MB) and 60000 x 60000 at
// one bit (450 MB), a dithered gradient. The files are the same on
// every run.
std::vector<BenchBitmap> WriteBenchBitmaps(const std::filesystem::path& folder);

// Reads every file once so the benchmarks start from the page cache.
void WarmPageCache(const std::vector<BenchBitmap>& bitmaps);

}  // namespace korvanix::bench
