// Folding a one-bit picture's rows for the blocks that shrinking takes. The
// block edges of every icon size cut each axis into cells; the rows of each
// row of cells are read once, a batch at a time, and folded into the bit
// values of its cells, until every cell of that row holds both values: the
// rows left in it cannot change them and are not read. Rows past the data,
// and rows in a hole of the file, count as 0 bits without being read; rows
// that no block takes are not read at all.
#include "convert/sampling/FoldOneBitRows.h"

#include <algorithm>

#include "convert/image/BitValueBlocks.h"
#include "convert/image/Stretch.h"

namespace korvanix {

namespace {

// The most bytes read and folded at a time.
constexpr std::size_t kBatchBytes = 256 * 1024;

// The pieces into which the block edges of every size cut one axis. Each
// block of each size is a run of whole cells; pixels that no block takes
// belong to no cell.
struct AxisCells {
    std::vector<Span> cells;
    std::vector<std::vector<Span>> blocks;  // per size, per block: its cells [first, end)
};

AxisCells CutIntoCells(int extent, const std::vector<int>& destinationExtents) {
    std::vector<std::vector<Span>> spans;
    std::vector<int> edges;
    for (const int destination : destinationExtents) {
        spans.push_back(BlackOnWhiteSpans(extent, destination));
        for (const Span& span : spans.back()) {
            edges.push_back(span.first);
            edges.push_back(span.end);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const auto edgeIndex = [&](int edge) {
        return std::size_t(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
    };
    // How many blocks start minus how many end at each edge.
    std::vector<int> opened(edges.size(), 0);
    for (const auto& size : spans)
        for (const Span& span : size) {
            ++opened[edgeIndex(span.first)];
            --opened[edgeIndex(span.end)];
        }
    AxisCells axis;
    std::vector<int> cellsBefore(edges.size(), 0);
    int open = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        cellsBefore[k] = int(axis.cells.size());
        open += opened[k];
        if (open > 0)
            axis.cells.push_back(Span{edges[k], edges[k + 1]});
    }
    cellsBefore.back() = int(axis.cells.size());
    for (const auto& size : spans) {
        std::vector<Span>& blocks = axis.blocks.emplace_back();
        for (const Span& span : size)
            blocks.push_back(Span{cellsBefore[edgeIndex(span.first)], cellsBefore[edgeIndex(span.end)]});
    }
    return axis;
}

// Reads stored rows of the pixel data, in the order of the file, and looks at
// them through the bit values of one row of cells. Rows that lie in a hole
// of the file, or past the end of a stream, are zeros: they are looked at
// once, not read.
class RowScanner {
public:
    RowScanner(ByteSource& source, const PixelLayout& layout)
        : source_(source),
          offset_(layout.offset),
          held_(layout.size),
          rowSize_(layout.rowSize),
          width_(std::size_t(layout.format.width)),
          rowBytes_((width_ + 7) / 8) {}

    // Bytes of pixel data that the source holds: what the headers and the
    // source's size give, less once a stream has ended.
    std::uint64_t Held() const { return held_; }

    // Stored rows [first, end), every byte of which the source holds as far
    // as Held() knew.
    void ScanWholeRows(BitValueBlocks& cells, std::uint64_t first, std::uint64_t end) {
        const std::uint64_t held = held_;
        // Batches grow from one row: a row of mixed cells often settles them.
        const std::size_t largest = rowSize_ > kBatchBytes ? 1 : kBatchBytes / rowSize_;
        std::size_t batch = 1;
        std::uint64_t row = first;
        while (row < end && !cells.AllHoldBoth()) {
            const std::uint64_t data = FirstRowWithData(row);
            if (data > row) {
                cells.AddZeros(0, width_);
                row = data;
                continue;
            }
            const std::size_t count = std::size_t(std::min<std::uint64_t>(batch, end - row));
            if (rowSize_ > kBatchBytes) {
                ScanRowStart(cells, row, rowBytes_);
            } else {
                Read(row * rowSize_, count * rowSize_);
                if (count == 1) {
                    cells.ScanBytes(buffer_.data(), 0, rowBytes_);
                } else {
                    Fold(count);
                    cells.ScanFolded(allOnes_.data(), anyOne_.data(), 0, rowBytes_);
                }
            }
            row += count;
            batch = std::min(2 * batch, largest);
            if (held_ != held) {
                // A stream ended: the bytes of the batch it did not hold were
                // zeros; rows past it are zeros too.
                if (end > (held_ + rowSize_ - 1) / rowSize_)
                    cells.AddZeros(0, width_);
                return;
            }
        }
    }

    // The first `bytes` bytes of stored row, a batch at a time.
    void ScanRowStart(BitValueBlocks& cells, std::uint64_t row, std::size_t bytes) {
        bytes = std::min(bytes, rowBytes_);
        for (std::size_t start = 0; start < bytes && !cells.AllHoldBoth(); start += kBatchBytes) {
            const std::size_t count = std::min(kBatchBytes, bytes - start);
            const std::uint64_t at = offset_ + row * rowSize_ + start;
            if (source_.DataFrom(at) >= at + count) {
                cells.AddZeros(start * 8, std::min((start + count) * 8, width_));
                continue;
            }
            if (Read(row * rowSize_ + start, count) < count) {
                cells.ScanBytes(buffer_.data(), start, start + count);
                cells.AddZeros((start + count) * 8, width_);
                return;
            }
            cells.ScanBytes(buffer_.data(), start, start + count);
        }
    }

private:
    // The first stored row from `row` on whose bytes may not all be 0: row
    // itself, or the row where the data after a hole starts.
    std::uint64_t FirstRowWithData(std::uint64_t row) {
        const std::uint64_t at = offset_ + row * rowSize_;
        return row + (source_.DataFrom(at) - at) / rowSize_;
    }

    // Bytes [at, at + count) of the pixel data into the buffer; those a
    // stream no longer holds are 0.
    std::size_t Read(std::uint64_t at, std::size_t count) {
        buffer_.resize(count);
        const std::size_t got = source_.ReadAt(offset_ + at, buffer_.data(), count);
        CheckPixelRead(source_, offset_ + at, got, count);
        if (got < count) {
            std::fill(buffer_.begin() + std::ptrdiff_t(got), buffer_.end(), std::uint8_t(0));
            held_ = std::min(held_, at + got);
        }
        return got;
    }

    // The bitwise AND (a 0 bit: some row has a 0 there) and OR (a 1 bit:
    // some row has a 1 there) of the rows in the buffer.
    void Fold(std::size_t rows) {
        allOnes_.assign(rowBytes_, 0xFF);
        anyOne_.assign(rowBytes_, 0x00);
        for (std::size_t r = 0; r < rows; ++r) {
            const std::uint8_t* bytes = buffer_.data() + r * rowSize_;
            for (std::size_t i = 0; i < rowBytes_; ++i) {
                allOnes_[i] &= bytes[i];
                anyOne_[i] |= bytes[i];
            }
        }
    }

    ByteSource& source_;
    std::uint64_t offset_;
    std::uint64_t held_;
    std::size_t rowSize_;
    std::size_t width_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> allOnes_;
    std::vector<std::uint8_t> anyOne_;
};

// The bit values of each cell: one set of column cells per row cell.
std::vector<BitValueBlocks> FoldCells(ByteSource& source, const PixelLayout& layout, const AxisCells& across,
                                      const AxisCells& down) {
    const ImageFormat& format = layout.format;
    const std::size_t width = std::size_t(format.width);
    std::vector<BitValueBlocks> cells;
    cells.reserve(down.cells.size());
    for (std::size_t i = 0; i < down.cells.size(); ++i)
        cells.emplace_back(across.cells, width);

    RowScanner scanner(source, layout);
    // Row cells in the order of their rows in the file.
    for (std::size_t i = 0; i < down.cells.size(); ++i) {
        const std::size_t y = format.topDown ? i : down.cells.size() - 1 - i;
        const Span& span = down.cells[y];
        const std::uint64_t first =
            format.topDown ? std::uint64_t(span.first) : std::uint64_t(format.height - span.end);
        const std::uint64_t end = first + std::uint64_t(span.end - span.first);
        const std::uint64_t held = scanner.Held();
        const std::uint64_t wholeRows = held / layout.rowSize;
        const std::size_t partBytes = std::size_t(held % layout.rowSize);  // of stored row wholeRows
        const std::uint64_t holding = wholeRows + (partBytes != 0 ? 1 : 0);
        BitValueBlocks& rowCells = cells[y];
        if (end > holding)
            rowCells.AddZeros(0, width);
        scanner.ScanWholeRows(rowCells, first, std::min(end, wholeRows));
        if (scanner.Held() == held && partBytes != 0 && wholeRows >= first && wholeRows < end) {
            rowCells.AddZeros(partBytes * 8, width);
            scanner.ScanRowStart(rowCells, wholeRows, partBytes);
        }
    }
    return cells;
}

// Pixels [first, end) of the stand-in along one axis that stand for block i:
// two where the axis is shrunk (one for each bit value), else one.
Span StandInPixels(std::size_t i, bool shrunk) {
    return shrunk ? Span{int(2 * i), int(2 * i + 2)} : Span{int(i), int(i + 1)};
}

StandInPicture StandInFromCells(const ImageData& format, const std::vector<BitValueBlocks>& cells,
                                const std::vector<Span>& columns, const std::vector<Span>& rows) {
    const std::size_t width = columns.size(), height = rows.size();
    // Two stand-in pixels, a 0 and a 1, where a block holds both values.
    const bool acrossShrunk = std::size_t(format.width) > width, downShrunk = std::size_t(format.height) > height;
    StandInPicture standIn;
    standIn.image = NewImageLike(format, int(acrossShrunk ? 2 * width : width), int(downShrunk ? 2 * height : height));
    for (std::size_t y = 0; y < height; ++y) {
        const Span down = StandInPixels(y, downShrunk);
        for (std::size_t x = 0; x < width; ++x) {
            bool hasZero = false, hasOne = false;
            for (int cy = rows[y].first; cy < rows[y].end; ++cy)
                for (int cx = columns[x].first; cx < columns[x].end; ++cx) {
                    hasZero = hasZero || cells[std::size_t(cy)].HasZero(std::size_t(cx));
                    hasOne = hasOne || cells[std::size_t(cy)].HasOne(std::size_t(cx));
                }
            const Span across = StandInPixels(x, acrossShrunk);
            const bool both = hasZero && hasOne;
            for (int sy = down.first; sy < down.end; ++sy)
                for (int sx = across.first; sx < across.end; ++sx)
                    standIn.image->StoreRaw(
                        sx, sy, both ? std::uint32_t(sx == across.first && sy == down.first) : std::uint32_t(hasOne));
        }
    }
    return standIn;
}

}  // namespace

std::vector<StandInPicture> FoldOneBitRows(ByteSource& source, const PixelLayout& layout,
                                           const std::vector<PixelSize>& sizes) {
    const auto described = DescribePicture(layout);
    const ImageData& format = *described;
    if (sizes.empty())
        return {};
    std::vector<int> widths, heights;
    for (const PixelSize& size : sizes) {
        widths.push_back(size.width);
        heights.push_back(size.height);
    }
    const AxisCells across = CutIntoCells(format.width, widths);
    const AxisCells down = CutIntoCells(format.height, heights);
    const std::vector<BitValueBlocks> cells = FoldCells(source, layout, across, down);
    std::vector<StandInPicture> standIns;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        standIns.push_back(StandInFromCells(format, cells, across.blocks[i], down.blocks[i]));
    return standIns;
}

}  // namespace korvanix
