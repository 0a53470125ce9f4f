// Which pixel bytes of a picture its storage holds. A file may hold less than
// its header claims: it can end inside the pixel data, or a run-length stream
// can leave rows and parts of rows unwritten. Bytes that are not held read as
// 0 and take no storage, so a small file that claims a huge picture costs
// what its bytes cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace korvanix {

// The held bytes of one stored row: bytes [first, end) of the row, found at
// bytes. Empty (first == end) for a row that holds nothing.
struct HeldSpan {
    const std::uint8_t* bytes = nullptr;
    std::size_t first = 0;
    std::size_t end = 0;

    bool Holds(std::size_t offset) const { return offset >= first && offset < end; }
    std::uint8_t At(std::size_t offset) const { return Holds(offset) ? bytes[offset - first] : 0; }
};

class HeldRows {
public:
    // Every byte held: stored row r starts at r * rowSize in the storage.
    HeldRows() = default;

    // The first `count` bytes of the stored rows (row r at r * rowSize) are
    // held; the rest of the picture is not.
    static HeldRows Prefix(std::size_t count);

    // Rows held piecewise, added in increasing row order: bytes [first, end)
    // of stored row `row`, kept at `offset` in the storage.
    static HeldRows Pieces();
    void AddPiece(std::uint32_t row, std::size_t first, std::size_t end, std::size_t offset);

    bool HoldsAll() const { return !pieces_ && prefix_ == kAll; }
    // n such that stored rows from n on hold nothing (at most rows).
    std::size_t RowsHolding(std::size_t rowSize, std::size_t rows) const;

    HeldSpan Span(const std::uint8_t* storage, std::size_t rowSize, std::size_t row) const;

private:
    static constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    struct Piece {
        std::uint32_t row;
        std::size_t first;
        std::size_t end;
        std::size_t offset;
    };
    std::size_t prefix_ = kAll;
    bool pieces_ = false;
    std::vector<Piece> list_;
};

}  // namespace korvanix
