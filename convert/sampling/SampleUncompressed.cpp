#include "convert/sampling/SampleUncompressed.h"

#include <algorithm>
#include <type_traits>

#include "convert/image/PackedPixels.h"
#include "convert/image/Stretch.h"

namespace korvanix {

namespace {

// Neighbouring sampled pixels closer than this are read in one piece.
constexpr std::size_t kJoinGap = 4096;

// Reads the stored values of the pixels in columns (increasing) of the
// picture's stored rows, in the order of the file. Bytes past the pixel data
// that the source holds read as 0.
class SampledPixelReader {
public:
    SampledPixelReader(ByteSource& source, const PixelLayout& layout, const std::vector<int>& columns)
        : source_(source),
          offset_(layout.offset),
          held_(layout.size),
          rowSize_(layout.rowSize),
          bitCount_(layout.format.bitCount),
          columns_(columns) {
        // Groups of pixels whose bytes lie close together, each read in one piece.
        for (std::size_t first = 0; first < columns.size();) {
            std::size_t end = first + 1;
            while (end < columns.size() && ByteOf(columns[end]) < ByteEnd(columns[end - 1]) + kJoinGap)
                ++end;
            groups_.push_back({first, end, ByteOf(columns[first]), ByteEnd(columns[end - 1])});
            first = end;
        }
    }

    // The values of the pixels of stored row, one per column, into values.
    void Read(std::size_t row, std::uint32_t* values) {
        for (const Group& group : groups_) {
            ReadBytes(row, group.from, group.to);
            switch (bitCount_) {
                case 24:
                    TakeValues(group, std::integral_constant<int, 24>(), values);
                    break;
                case 32:
                    TakeValues(group, std::integral_constant<int, 32>(), values);
                    break;
                default:
                    TakeValues(group, bitCount_, values);
                    break;
            }
        }
    }

private:
    struct Group {
        std::size_t first, end;  // the columns (indices into columns_)
        std::size_t from, to;    // their bytes in a row
    };

    std::size_t ByteOf(int x) const { return std::size_t(x) * std::size_t(bitCount_) / 8; }
    std::size_t ByteEnd(int x) const { return ByteOf(x) + std::size_t(std::max(bitCount_ / 8, 1)); }

    // Bytes [from, to) of stored row into buffer_; those past what the
    // source holds are 0.
    void ReadBytes(std::size_t row, std::size_t from, std::size_t to) {
        buffer_.resize(to - from);
        const std::uint64_t start = std::uint64_t(row) * rowSize_ + from;
        std::size_t got = 0;
        if (start < held_) {
            const std::size_t count = std::size_t(std::min<std::uint64_t>(to - from, held_ - start));
            got = source_.ReadAt(offset_ + start, buffer_.data(), count);
            CheckPixelRead(source_, offset_ + start, got, count);
            if (got < count)
                held_ = start + got;  // a stream that ended: the rest reads as 0
        }
        std::fill(buffer_.begin() + std::ptrdiff_t(got), buffer_.end(), 0);
    }

    // The values of the group's pixels from the buffer; bitCount a constant
    // for the common pixel sizes, so that their loops read one size alone.
    template <typename BitCount>
    void TakeValues(const Group& group, BitCount bitCount, std::uint32_t* values) const {
        for (std::size_t i = group.first; i < group.end; ++i) {
            const int x = columns_[i];
            const std::size_t at = std::size_t(x) * std::size_t(int(bitCount)) / 8 - group.from;
            values[i] = ReadPacked(buffer_.data() + at, bitCount < 8 ? x % (8 / bitCount) : 0, bitCount);
        }
    }

    ByteSource& source_;
    std::uint64_t offset_;
    std::uint64_t held_;
    std::size_t rowSize_;
    int bitCount_;
    const std::vector<int>& columns_;
    std::vector<Group> groups_;
    std::vector<std::uint8_t> buffer_;
};

// The index of each of columns in all (both increasing).
std::vector<std::size_t> PositionsIn(const std::vector<int>& all, const std::vector<int>& columns) {
    std::vector<std::size_t> positions;
    for (const int column : columns)
        positions.push_back(std::size_t(std::lower_bound(all.begin(), all.end(), column) - all.begin()));
    return positions;
}

template <typename T>
void SortUnique(std::vector<T>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// Row y of image takes values[at[x]] as the stored value of each pixel x.
void StoreRow(ImageData& image, int y, const std::uint32_t* values, const std::vector<std::size_t>& at) {
    std::uint8_t* row = image.Row(y);
    const auto store = [&](auto bitCount) {
        for (int x = 0; x < image.width; ++x)
            WritePacked(row, x, bitCount, values[at[std::size_t(x)]]);
    };
    // The common pixel sizes as constants: each of their loops stores one size.
    switch (image.bitCount) {
        case 8:
            return store(std::integral_constant<int, 8>());
        case 24:
            return store(std::integral_constant<int, 24>());
        case 32:
            return store(std::integral_constant<int, 32>());
        default:
            return store(image.bitCount);
    }
}

}  // namespace

std::vector<StandInPicture> SampleUncompressed(ByteSource& source, const PixelLayout& layout,
                                               const std::vector<PixelSize>& sizes) {
    const auto described = DescribePicture(layout);
    const ImageData& format = *described;
    // Every sampled column of every size, and column 0 for the corner; the
    // stored rows that any size takes, and the corner's.
    const std::size_t cornerRow = format.StoredRow(format.height - 1);
    std::vector<int> columns{0};
    std::vector<std::size_t> rows{cornerRow};
    for (const PixelSize& size : sizes) {
        const std::vector<int> sampled = SampleIndices(format.width, size.width);
        columns.insert(columns.end(), sampled.begin(), sampled.end());
        for (int y = 0; y < size.height; ++y)
            rows.push_back(format.StoredRow(Sample(y, format.height, size.height)));
    }
    SortUnique(rows);
    SortUnique(columns);

    // Rows in the order they lie in the file, so a stream is read once; the
    // values of row rows[i] from values[i * columns.size()] on.
    SampledPixelReader reader(source, layout, columns);
    std::vector<std::uint32_t> values(rows.size() * columns.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        reader.Read(rows[i], values.data() + i * columns.size());
    const auto valuesOf = [&](std::size_t row) {
        const auto found = std::lower_bound(rows.begin(), rows.end(), row);
        return values.data() + std::size_t(found - rows.begin()) * columns.size();
    };

    std::vector<StandInPicture> standIns;
    const auto corner = NewImageLike(format, 1, 1);
    corner->StoreRaw(0, 0, valuesOf(cornerRow)[0]);
    for (const PixelSize& size : sizes) {
        const std::vector<std::size_t> at = PositionsIn(columns, SampleIndices(format.width, size.width));
        StandInPicture& standIn = standIns.emplace_back();
        standIn.image = NewImageLike(format, size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            StoreRow(*standIn.image, y, valuesOf(format.StoredRow(Sample(y, format.height, size.height))), at);
        standIn.transparentColor = corner->Pixel(0, 0) | kPaletteRelativeFlag;
    }
    return standIns;
}

}  // namespace korvanix
