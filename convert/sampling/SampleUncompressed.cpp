#include "convert/sampling/SampleUncompressed.h"

#include <algorithm>
#include <map>

#include "convert/image/PackedPixels.h"
#include "convert/image/Stretch.h"

namespace korvanix {

namespace {

// Neighbouring sampled pixels closer than this are read in one piece.
constexpr std::size_t kJoinGap = 4096;

// Reads stored values of pixels of the picture's stored rows, in the order
// of the file. Bytes past the pixel data that the source holds read as 0.
class SampledPixelReader {
public:
    SampledPixelReader(ByteSource& source, const PixelLayout& layout)
        : source_(source),
          offset_(layout.offset),
          held_(layout.size),
          rowSize_(layout.rowSize),
          bitCount_(layout.format.bitCount) {}

    // The values of the pixels in columns (increasing) of stored row.
    std::vector<std::uint32_t> Read(std::size_t row, const std::vector<int>& columns) {
        std::vector<std::uint32_t> values(columns.size());
        std::size_t first = 0;
        while (first < columns.size()) {
            // A group of pixels whose bytes lie close together.
            std::size_t end = first + 1;
            while (end < columns.size() && ByteOf(columns[end]) < ByteEnd(columns[end - 1]) + kJoinGap)
                ++end;
            const std::size_t from = ByteOf(columns[first]);
            ReadBytes(row, from, ByteEnd(columns[end - 1]));
            for (std::size_t i = first; i < end; ++i)
                values[i] = Value(columns[i], ByteOf(columns[i]) - from);
            first = end;
        }
        return values;
    }

private:
    std::size_t ByteOf(int x) const { return std::size_t(x) * std::size_t(bitCount_) / 8; }
    std::size_t ByteEnd(int x) const { return ByteOf(x) + std::size_t(std::max(bitCount_ / 8, 1)); }

    // Bytes [from, to) of stored row into buffer_.
    void ReadBytes(std::size_t row, std::size_t from, std::size_t to) {
        buffer_.assign(to - from, 0);
        const std::uint64_t start = std::uint64_t(row) * rowSize_ + from;
        if (start >= held_)
            return;
        const std::size_t count = std::size_t(std::min<std::uint64_t>(to - from, held_ - start));
        const std::size_t got = source_.ReadAt(offset_ + start, buffer_.data(), count);
        CheckPixelRead(source_, offset_ + start, got, count);
        if (got < count)
            held_ = start + got;  // a stream that ended: the rest reads as 0
    }

    // The pixel in column x, whose byte is at `at` in the buffer.
    std::uint32_t Value(int x, std::size_t at) const {
        return ReadPacked(buffer_.data() + at, bitCount_ < 8 ? x % (8 / bitCount_) : 0, bitCount_);
    }

    ByteSource& source_;
    std::uint64_t offset_;
    std::uint64_t held_;
    std::size_t rowSize_;
    int bitCount_;
    std::vector<std::uint8_t> buffer_;
};

// The index of each of columns in all (both increasing).
std::vector<std::size_t> PositionsIn(const std::vector<int>& all, const std::vector<int>& columns) {
    std::vector<std::size_t> positions;
    for (const int column : columns)
        positions.push_back(std::size_t(std::lower_bound(all.begin(), all.end(), column) - all.begin()));
    return positions;
}

}  // namespace

std::vector<StandInPicture> SampleUncompressed(ByteSource& source, const PixelLayout& layout,
                                               const std::vector<PixelSize>& sizes) {
    const auto described = DescribePicture(layout);
    const ImageData& format = *described;
    // Every sampled column of every size, and column 0 for the corner; the
    // stored rows that any size takes, and the corner's.
    std::vector<int> columns{0};
    std::map<std::size_t, std::vector<std::uint32_t>> rows{{format.StoredRow(format.height - 1), {}}};
    for (const PixelSize& size : sizes) {
        const std::vector<int> sampled = SampleIndices(format.width, size.width);
        columns.insert(columns.end(), sampled.begin(), sampled.end());
        for (int y = 0; y < size.height; ++y)
            rows.emplace(format.StoredRow(Sample(y, format.height, size.height)), std::vector<std::uint32_t>());
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());

    // Rows in the order they lie in the file, so a stream is read once.
    SampledPixelReader reader(source, layout);
    for (auto& [row, values] : rows)
        values = reader.Read(row, columns);

    std::vector<StandInPicture> standIns;
    const auto corner = NewImageLike(format, 1, 1);
    corner->StoreRaw(0, 0, rows.at(format.StoredRow(format.height - 1))[0]);
    for (const PixelSize& size : sizes) {
        const std::vector<std::size_t> at = PositionsIn(columns, SampleIndices(format.width, size.width));
        StandInPicture& standIn = standIns.emplace_back();
        standIn.image = NewImageLike(format, size.width, size.height);
        for (int y = 0; y < size.height; ++y) {
            const std::vector<std::uint32_t>& values = rows.at(format.StoredRow(Sample(y, format.height, size.height)));
            for (int x = 0; x < size.width; ++x)
                standIn.image->StoreRaw(x, y, values[at[std::size_t(x)]]);
        }
        standIn.transparentColor = corner->Pixel(0, 0) | kPaletteRelativeFlag;
    }
    return standIns;
}

}  // namespace korvanix
