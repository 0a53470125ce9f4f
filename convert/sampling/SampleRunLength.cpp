// Nothing of the picture but the sampled pixels is stored, so no storage
// bound applies.
#include "convert/sampling/SampleRunLength.h"

#include <algorithm>
#include <string>
#include <vector>

#include "convert/bitmap/RunLengthParser.h"
#include "convert/image/RunLengthPicture.h"
#include "convert/image/Stretch.h"

namespace korvanix {

namespace {

// Bounds the memory that the stream needs: however long it is, it passes through one buffer of at
// most this many bytes.
constexpr std::size_t kStreamPiece = 64 * 1024;

// Keeps the colour indexes of the sampled pixels as the codes set them.
class SampleKeeper {
public:
    SampleKeeper(int bitCount, const ImageData& format, int width, int height) : bitCount_(bitCount) {
        for (const int column : SampleIndices(format.width, width))
            columns_.push_back(std::uint32_t(column));
        // Stored rows (bottom row first) in increasing order, each with the
        // stand-in rows that take it; stored row 0 also gives the corner.
        for (int y = height - 1; y >= 0; --y) {
            const std::uint32_t row = std::uint32_t(format.StoredRow(Sample(y, format.height, height)));
            if (rows_.empty() || rows_.back().row != row)
                rows_.push_back(KeptRow{row, {}});
            rows_.back().standInRows.push_back(y);
        }
        // A sampled pixel that no run or literal covers keeps index 0, so gaps that the codes skip
        // still give a defined colour.
        indexes_.assign(std::size_t(width) * std::size_t(height), 0);
        width_ = std::size_t(width);
    }

    void Run(std::uint32_t row, std::uint32_t x, std::uint32_t count, std::uint8_t value) {
        Keep(row, x, count, [&](std::uint32_t i) { return RunIndex(bitCount_, value, i); });
    }
    void Literal(std::uint32_t row, std::uint32_t x, std::uint32_t count, const std::uint8_t* data) {
        Keep(row, x, count, [&](std::uint32_t i) { return LiteralIndex(bitCount_, data, i); });
    }

    std::uint8_t CornerIndex() const { return corner_; }
    std::uint8_t IndexAt(std::size_t x, std::size_t y) const { return indexes_[y * width_ + x]; }

private:
    // Takes count pixels of a stored row from column x on; indexOf turns an offset within that
    // stretch into a colour index, so runs and literals share one search. Stretches must arrive
    // with row never decreasing: next_ does not go back, so pixels of a row already passed would
    // be dropped.
    template <class IndexOf>
    void Keep(std::uint32_t row, std::uint32_t x, std::uint32_t count, IndexOf indexOf) {
        // The corner is taken before the search, since stored row 0 and column 0 need not be among
        // the sampled ones.
        if (row == 0 && x == 0)
            corner_ = indexOf(0);
        // With sampled rows 2, 5 and 8, a stretch in row 4 moves next_ on to row 5 and is then
        // ignored; a following stretch in row 5 matches at once.
        while (next_ < rows_.size() && rows_[next_].row < row)
            ++next_;
        if (next_ == rows_.size() || rows_[next_].row != row)
            return;
        // With columns 1, 4 and 7, a stretch of 4 pixels at x = 3 starts at column 4, the second
        // entry, and asks for offset 1. Column 7 is not below 3 + 4, so the loop ends there.
        auto column = std::lower_bound(columns_.begin(), columns_.end(), x);
        for (; column != columns_.end() && *column < x + count; ++column) {
            const std::uint8_t index = indexOf(*column - x);
            const std::size_t sx = std::size_t(column - columns_.begin());
            for (int y : rows_[next_].standInRows)
                indexes_[std::size_t(y) * width_ + sx] = index;
        }
    }

    struct KeptRow {
        std::uint32_t row;
        std::vector<int> standInRows;
    };
    int bitCount_;
    std::vector<std::uint32_t> columns_;
    std::vector<KeptRow> rows_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> indexes_;
    std::size_t width_ = 0;
    std::uint8_t corner_ = 0;
};

// Hands every stretch of pixels to the keeper of each size.
class Keepers {
public:
    explicit Keepers(std::vector<SampleKeeper>& keepers) : keepers_(keepers) {}
    void Run(std::uint32_t row, std::uint32_t x, std::uint32_t count, std::uint8_t value) {
        for (SampleKeeper& keeper : keepers_)
            keeper.Run(row, x, count, value);
    }
    void Literal(std::uint32_t row, std::uint32_t x, std::uint32_t count, const std::uint8_t* data) {
        for (SampleKeeper& keeper : keepers_)
            keeper.Literal(row, x, count, data);
    }

private:
    // Held by reference, so the vector must outlive the parsing; the kept pixels are read from it
    // afterwards.
    std::vector<SampleKeeper>& keepers_;
};

StandInPicture StandInFrom(const ImageData& format, const SampleKeeper& keeper, const PixelSize& size) {
    StandInPicture standIn;
    standIn.image = NewImageLike(format, size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            standIn.image->StoreRaw(x, y,
                                    ColorToPixel32(format.IndexColor(keeper.IndexAt(std::size_t(x), std::size_t(y)))));
    standIn.transparentColor = format.IndexColor(keeper.CornerIndex()) | kPaletteRelativeFlag;
    return standIn;
}

}  // namespace

std::vector<StandInPicture> SampleRunLength(ByteSource& source, const PixelLayout& layout,
                                            const std::vector<PixelSize>& sizes) {
    const auto described = DescribePicture(layout);
    const ImageData& format = *described;
    std::vector<SampleKeeper> keepers;
    for (const PixelSize& size : sizes)
        keepers.emplace_back(layout.runLengthBits, format, size.width, size.height);
    Keepers sink(keepers);
    RunLengthParser parser(layout.runLengthBits, std::uint32_t(format.width), std::uint32_t(format.height));

    // A stream shorter than a piece is read whole; a piece always holds the
    // longest code.
    std::vector<std::uint8_t> piece(std::size_t(std::clamp<std::uint64_t>(layout.size, 1, kStreamPiece)));
    std::size_t kept = 0;  // bytes at the start of piece not yet parsed
    std::uint64_t left = layout.size;
    // The parser alone ends this loop. Once left is 0 it is told that no bytes follow, and it must
    // then end or raise, or the loop would go on with empty reads.
    while (!parser.Ended()) {
        const std::size_t count = std::size_t(std::min<std::uint64_t>(left, piece.size() - kept));
        // With a size of 100000, the first pass reads 65536 bytes at layout.offset. If 6 stay
        // unparsed, the second has room for 65530, reads the remaining 34464 at layout.offset +
        // 65536 and parses 34470.
        const std::uint64_t at = layout.offset + (layout.size - left);
        const std::size_t got = source.ReadAt(at, piece.data() + kept, count);
        CheckPixelRead(source, at, got, count);
        left = got < count ? 0 : left - count;  // a stream that ended has no more
        const std::size_t filled = kept + got;
        const std::size_t used = parser.Parse(piece.data(), filled, left == 0, sink);
        kept = filled - used;
        // The unparsed tail moves to the front and the next read appends to it, so a code split
        // between two pieces is parsed whole.
        std::copy(piece.begin() + std::ptrdiff_t(used), piece.begin() + std::ptrdiff_t(filled), piece.begin());
    }

    std::vector<StandInPicture> standIns;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        standIns.push_back(StandInFrom(format, keepers[i], sizes[i]));
    return standIns;
}

}  // namespace korvanix
