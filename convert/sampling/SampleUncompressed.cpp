// Sampling an uncompressed picture where it lies in the file: only the rows
// and columns that the stretch takes, and the bottom-left pixel.
#include <algorithm>
#include <string>
#include <vector>

#include "failure/Failure.h"
#include "convert/LittleEndian.h"
#include "convert/sampling/StandInPicture.h"
#include "convert/sampling/Stretch.h"

namespace korvanix {

namespace {

// Neighbouring sampled pixels closer than this are read in one piece.
constexpr std::size_t kJoinGap = 4096;

// Reads stored values of pixels of the picture's stored rows. Bytes past the
// pixel data that the file holds read as 0.
class SampledPixelReader {
public:
    SampledPixelReader(ByteSource& source, const PixelLayout& layout)
        : source_(source),
          offset_(layout.offset),
          held_(layout.size),
          rowSize_(layout.image->rowSize),
          bitCount_(layout.image->bitCount) {}

    // The values of the pixels in columns (never decreasing) of stored row.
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
        if (got != count)
            throw EReadError(messages::kStreamRead, "pixel data cut short: " + std::to_string(got) + " of " +
                                                        std::to_string(count) + " bytes at " +
                                                        std::to_string(offset_ + start));
    }

    std::uint32_t Value(int x, std::size_t at) const {
        const std::uint8_t* p = buffer_.data() + at;
        switch (bitCount_) {
            case 1:
                return (p[0] >> (7 - (x & 7))) & 1u;
            case 4:
                return (x & 1) ? (p[0] & 0x0Fu) : (p[0] >> 4);
            case 8:
                return p[0];
            default:
                return LoadLittle(p, std::size_t(bitCount_ / 8));
        }
    }

    ByteSource& source_;
    std::uint64_t offset_;
    std::uint64_t held_;
    std::size_t rowSize_;
    int bitCount_;
    std::vector<std::uint8_t> buffer_;
};

}  // namespace

StandInPicture SampleUncompressed(ByteSource& source, const PixelLayout& layout, int width, int height) {
    const ImageData& format = *layout.image;
    SampledPixelReader reader(source, layout);
    const std::vector<int> columns = SampleIndices(format.width, width);

    StandInPicture standIn;
    standIn.image = NewImageLike(format, width, height);
    std::vector<std::uint32_t> values;
    int previous = -1;
    for (int y = 0; y < height; ++y) {
        const int sourceRow = Sample(y, format.height, height);
        if (sourceRow != previous)
            values = reader.Read(format.StoredRow(sourceRow), columns);
        previous = sourceRow;
        for (int x = 0; x < width; ++x)
            standIn.image->StoreRaw(x, y, values[std::size_t(x)]);
    }

    const auto corner = NewImageLike(format, 1, 1);
    corner->StoreRaw(0, 0, reader.Read(format.StoredRow(format.height - 1), {0})[0]);
    standIn.transparentColor = corner->Pixel(0, 0) | kPaletteRelativeFlag;
    return standIn;
}

}  // namespace korvanix
