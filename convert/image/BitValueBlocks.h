// Which bit values (0, 1 or both) occur in each block of columns of one-bit
// rows. Shrinking a one-bit picture ANDs the colours of a block's pixels,
// and that AND depends only on which of the two values occur in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvanix {

// Source pixels [first, end) along one axis that make one destination pixel.
struct Span {
    int first = 0;
    int end = 0;  // one past the last
};

class BitValueBlocks {
public:
    // columns: one block per destination column, first and end never
    // decreasing from block to block; width: the row's width in pixels.
    BitValueBlocks(const std::vector<Span>& columns, std::size_t width);

    void Clear();
    // Bytes [firstByte, endByte) of a row, found at bytes; every byte is read
    // at most once, and not at all for blocks that already hold both values.
    void ScanBytes(const std::uint8_t* bytes, std::size_t firstByte, std::size_t endByte);
    // Bytes [firstByte, endByte) of several rows folded: allOnes is their
    // bitwise AND (a 0 bit: some row has a 0 there), anyOne their OR (a 1
    // bit: some row has a 1 there); both found at the row's byte firstByte.
    void ScanFolded(const std::uint8_t* allOnes, const std::uint8_t* anyOne, std::size_t firstByte,
                    std::size_t endByte);
    // Pixels [first, end) of a row that the storage does not hold: all 0.
    void AddZeros(std::size_t first, std::size_t end);
    // Everything that occurs in other.
    void Merge(const BitValueBlocks& other);

    std::size_t Count() const { return hasZero_.size(); }
    // Every block holds both values: no further row can change them.
    bool AllHoldBoth() const;
    bool HasZero(std::size_t block) const { return hasZero_[block] != 0; }
    bool HasOne(std::size_t block) const { return hasOne_[block] != 0; }

private:
    // The first block that ends after pixel `pixel`.
    std::size_t FirstBlockEndingAfter(std::size_t pixel) const;
    // Calls scan(block, first, end) for each block that meets bytes
    // [firstByte, endByte) of a row and does not yet hold both values, with
    // the pixels of the block in those bytes counted from the byte firstByte.
    template <class Scan>
    void ForBlocksInBytes(std::size_t firstByte, std::size_t endByte, Scan scan);

    const std::vector<Span>& columns_;
    std::size_t width_;
    std::vector<char> hasZero_;
    std::vector<char> hasOne_;
};

}  // namespace korvanix
