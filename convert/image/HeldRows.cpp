/*
 * Maps a stored row to the bytes that exist for it, either by arithmetic on a held prefix or by
 * searching a list of pieces sorted by row.
 */
#include "convert/image/HeldRows.h"

#include <algorithm>

namespace korvanix {

HeldRows HeldRows::Prefix(std::size_t count) {
    HeldRows held;
    held.prefix_ = count;
    return held;
}

HeldRows HeldRows::Pieces() {
    HeldRows held;
    held.pieces_ = true;
    return held;
}

void HeldRows::AddPiece(std::uint32_t row, std::size_t first, std::size_t end, std::size_t offset) {
    list_.push_back(Piece{row, first, end, offset});
}

std::size_t HeldRows::RowsHolding(std::size_t rowSize, std::size_t rows) const {
    if (pieces_)
        return list_.empty() ? 0 : std::min<std::size_t>(rows, std::size_t(list_.back().row) + 1);
    if (prefix_ == kAll || rowSize == 0)
        return rows;
    // A partly held row counts: 10 bytes in rows of 4 give 2 + 1 = 3.
    return std::min(rows, prefix_ / rowSize + (prefix_ % rowSize != 0));
}

HeldSpan HeldRows::Span(const std::uint8_t* storage, std::size_t rowSize, std::size_t row) const {
    if (pieces_) {
        // The binary search relies on AddPiece having been called in increasing row order.
        const auto found = std::lower_bound(list_.begin(), list_.end(), row,
                                            [](const Piece& piece, std::size_t r) { return piece.row < r; });
        if (found == list_.end() || found->row != row)
            return {};
        return {storage + found->offset, found->first, found->end};
    }
    const std::size_t start = row * rowSize;
    if (start >= prefix_)
        return {};
    // With 10 bytes held and rows of 4, row 2 starts at 8 and holds bytes 0 to 2, end excluded.
    return {storage + start, 0, std::min(rowSize, prefix_ - start)};
}

}  // namespace korvanix
