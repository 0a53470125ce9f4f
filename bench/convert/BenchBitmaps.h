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
    bool runLength = false;          // BI_RLE8
    std::uint64_t fileBytes = 0;
    std::uint64_t pixelStorage = 0;  // bytes the loaded image holds
};

// Uncompressed 8- and 24-bit bitmaps of 1, 16 and 64 megapixels and one
// 16-megapixel RLE8 bitmap. The files are the same on every run.
std::vector<BenchBitmap> WriteBenchBitmaps(const std::filesystem::path& folder);

// Reads every file once so the benchmarks start from the page cache.
void WarmPageCache(const std::vector<BenchBitmap>& bitmaps);

}  // namespace korvanix::bench
