// Folding a one-bit picture's rows as they come from the file: each byte of
// pixel data is read once, a piece at a time, into the bit values of the
// blocks that shrinking takes; rows past the data count as 0 bits.
#include <algorithm>
#include <string>
#include <vector>

#include "convert/bitmap/BitValueBlocks.h"
#include "convert/Errors.h"
#include "convert/sampling/StandInPicture.h"
#include "convert/sampling/Stretch.h"

namespace korvanix {

namespace {

constexpr std::size_t kStreamPiece = 256 * 1024;
// Rows up to this many bytes are folded before they are looked at.
constexpr std::size_t kFoldedRowBytes = 256 * 1024;

// The bit values of every block of the icon: one set of blocks per icon row.
class FoldedRows {
public:
    FoldedRows(const ImageData& format, int width, int height)
        : format_(format),
          columns_(BlackOnWhiteSpans(format.width, width)),
          rows_(BlackOnWhiteSpans(format.height, height)) {
        for (int y = 0; y < height; ++y)
            blocks_.emplace_back(columns_, std::size_t(format.width));
        // Shrunk down, each row belongs to one icon row, and the rows of one
        // icon row come one after the other.
        const std::size_t rowBytes = (std::size_t(format.width) + 7) / 8;
        if (format.height > height && rowBytes <= kFoldedRowBytes) {
            allOnes_.resize(rowBytes);
            anyOne_.resize(rowBytes);
        }
    }

    // Bytes [first, end) of stored row, found at bytes.
    void ScanBytes(std::size_t row, const std::uint8_t* bytes, std::size_t first, std::size_t end) {
        if (allOnes_.empty()) {
            ForIconRowsOf(row, [&](BitValueBlocks& blocks) { blocks.ScanBytes(bytes, first, end); });
            return;
        }
        ForIconRowsOf(row, [&](BitValueBlocks& blocks) { Fold(blocks, bytes, first, std::min(end, allOnes_.size())); });
    }
    // Looks at the rows folded so far.
    void Flush() {
        if (folding_ != nullptr)
            folding_->ScanFolded(allOnes_.data(), anyOne_.data(), 0, foldedEnd_);
        folding_ = nullptr;
    }
    // Pixels [first, end) of stored row are not in the file.
    void AddZeros(std::size_t row, std::size_t first, std::size_t end) {
        ForIconRowsOf(row, [&](BitValueBlocks& blocks) { blocks.AddZeros(first, end); });
    }
    // Stored rows from `holding` on are not in the file at all.
    void AddMissingRows(std::size_t holding) {
        for (std::size_t y = 0; y < rows_.size(); ++y) {
            const Span& span = rows_[y];
            const std::size_t first = format_.StoredRow(format_.topDown ? span.first : span.end - 1);
            if (first + std::size_t(span.end - span.first) > holding)
                blocks_[y].AddZeros(0, std::size_t(format_.width));
        }
    }

    const std::vector<Span>& Columns() const { return columns_; }
    const std::vector<Span>& Rows() const { return rows_; }
    const BitValueBlocks& Blocks(std::size_t y) const { return blocks_[y]; }

private:
    // Folds bytes [first, end) of a row into the bitwise AND and OR of the
    // rows of blocks' icon row; every row comes from its first byte on.
    void Fold(BitValueBlocks& blocks, const std::uint8_t* bytes, std::size_t first, std::size_t end) {
        if (folding_ != &blocks) {
            Flush();
            folding_ = &blocks;
            foldedEnd_ = 0;
            std::fill(allOnes_.begin(), allOnes_.end(), std::uint8_t(0xFF));
            std::fill(anyOne_.begin(), anyOne_.end(), std::uint8_t(0));
        }
        for (std::size_t i = first; i < end; ++i) {
            allOnes_[i] &= bytes[i - first];
            anyOne_[i] |= bytes[i - first];
        }
        foldedEnd_ = std::max(foldedEnd_, end);
    }

    template <class Action>
    void ForIconRowsOf(std::size_t row, Action action) {
        const int y = int(format_.topDown ? row : std::size_t(format_.height) - 1 - row);
        auto found = std::upper_bound(rows_.begin(), rows_.end(), y,
                                      [](int value, const Span& span) { return value < span.end; });
        for (; found != rows_.end() && found->first <= y; ++found)
            action(blocks_[std::size_t(found - rows_.begin())]);
    }

    const ImageData& format_;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<BitValueBlocks> blocks_;
    std::vector<std::uint8_t> allOnes_;  // empty: rows are looked at one by one
    std::vector<std::uint8_t> anyOne_;
    BitValueBlocks* folding_ = nullptr;  // the icon row whose rows are being folded
    std::size_t foldedEnd_ = 0;
};

// Pixels [first, end) of the stand-in along one axis that stand for block i:
// two where the axis is shrunk (one for each bit value), else one.
Span StandInPixels(std::size_t i, bool shrunk) {
    return shrunk ? Span{int(2 * i), int(2 * i + 2)} : Span{int(i), int(i + 1)};
}

}  // namespace

StandInPicture FoldOneBitRows(ByteSource& source, const PixelLayout& layout, int width, int height) {
    const ImageData& format = *layout.image;
    FoldedRows folded(format, width, height);
    const std::size_t rowSize = format.rowSize;

    std::vector<std::uint8_t> piece(std::size_t(std::min<std::uint64_t>(kStreamPiece, layout.size)));
    for (std::uint64_t done = 0; done < layout.size;) {
        const std::size_t count = std::size_t(std::min<std::uint64_t>(piece.size(), layout.size - done));
        const std::size_t got = source.Read(piece.data(), count);
        if (got != count)
            throw EReadError(messages::kStreamRead, "pixel data cut short: " + std::to_string(done + got) + " of " +
                                                        std::to_string(layout.size) + " bytes");
        // The piece holds bytes [done, done + count) of the stored rows.
        for (std::uint64_t at = done; at < done + count;) {
            const std::size_t row = std::size_t(at / rowSize);
            const std::size_t first = std::size_t(at % rowSize);
            const std::size_t end = std::size_t(std::min<std::uint64_t>(rowSize, first + (done + count - at)));
            folded.ScanBytes(row, piece.data() + (at - done), first, end);
            at += end - first;
        }
        done += count;
    }
    folded.Flush();
    const std::size_t holding = std::size_t((layout.size + rowSize - 1) / rowSize);
    if (layout.size % rowSize != 0)
        folded.AddZeros(holding - 1, std::size_t(layout.size % rowSize) * 8, std::size_t(format.width));
    folded.AddMissingRows(holding);

    // Two stand-in pixels, a 0 and a 1, where a block holds both values.
    const bool acrossShrunk = format.width > width, downShrunk = format.height > height;
    StandInPicture standIn;
    standIn.image = NewImageLike(format, acrossShrunk ? 2 * width : width, downShrunk ? 2 * height : height);
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        const BitValueBlocks& blocks = folded.Blocks(y);
        const Span down = StandInPixels(y, downShrunk);
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            const Span across = StandInPixels(x, acrossShrunk);
            const bool both = blocks.HasZero(x) && blocks.HasOne(x);
            for (int sy = down.first; sy < down.end; ++sy)
                for (int sx = across.first; sx < across.end; ++sx)
                    standIn.image->StoreRaw(
                        sx, sy,
                        both ? std::uint32_t(sx == across.first && sy == down.first) : std::uint32_t(blocks.HasOne(x)));
        }
    }
    return standIn;
}

}  // namespace korvanix
