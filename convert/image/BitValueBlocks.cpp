/*
 * Records, for each block of pixel columns, whether a 0 bit and a 1 bit occur in the rows fed to
 * it. Raw bytes, folded rows and missing pixels all add to the same two flag arrays, so pieces may
 * come in any order and flags stay set until Clear. A shared walk finds the blocks a byte range
 * touches and passes over those that already hold both values.
 */
#include "convert/image/BitValueBlocks.h"

#include <algorithm>
#include <cstring>

namespace korvanix {

namespace {

// Which bit values occur in bits [first, end) of row (bit 0 is the most
// significant bit of row[0]). Whole bytes in the middle are looked at eight
// at a time, until both values have been seen.
void ScanBits(const std::uint8_t* row, std::size_t first, std::size_t end, char& hasZero, char& hasOne) {
    // Needs first < end; an end of 0 would wrap around.
    const std::size_t firstByte = first >> 3, lastByte = (end - 1) >> 3;
    auto look = [&](std::uint8_t bits, std::uint8_t mask) {
        bits &= mask;
        hasOne = char(hasOne || bits != 0);
        hasZero = char(hasZero || bits != mask);
    };
    const auto headMask = std::uint8_t(0xFF >> (first & 7));
    // Bits [3, 13) give headMask 0x1F for byte 0 and tailMask 0xF8 for byte 1.
    const auto tailMask = std::uint8_t(0xFF << (7 - ((end - 1) & 7)));
    if (firstByte == lastByte) {
        look(row[firstByte], std::uint8_t(headMask & tailMask));
        return;
    }
    look(row[firstByte], headMask);
    look(row[lastByte], tailMask);
    std::size_t i = firstByte + 1;
    for (; i + 8 <= lastByte && !(hasZero && hasOne); i += 8) {
        std::uint64_t word;
        // Copied because row + i may be unaligned; byte order doesn't matter when comparing with
        // all zeros or all ones.
        std::memcpy(&word, row + i, sizeof word);
        hasOne = char(hasOne || word != 0);
        hasZero = char(hasZero || word != ~std::uint64_t(0));
    }
    for (; i < lastByte && !(hasZero && hasOne); ++i)
        look(row[i], 0xFF);
}

}  // namespace

BitValueBlocks::BitValueBlocks(const std::vector<Span>& columns, std::size_t width)
    : columns_(columns), width_(width), hasZero_(columns.size()), hasOne_(columns.size()) {}

void BitValueBlocks::Clear() {
    std::fill(hasZero_.begin(), hasZero_.end(), 0);
    std::fill(hasOne_.begin(), hasOne_.end(), 0);
}

std::size_t BitValueBlocks::FirstBlockEndingAfter(std::size_t pixel) const {
    // Needs spans sorted by end. With [0, 3) and [3, 6), pixel 3 gives block 1.
    const auto found = std::upper_bound(columns_.begin(), columns_.end(), pixel,
                                        [](std::size_t p, const Span& span) { return p < std::size_t(span.end); });
    return std::size_t(found - columns_.begin());
}

template <class Scan>
void BitValueBlocks::ForBlocksInBytes(std::size_t firstByte, std::size_t endByte, Scan scan) {
    const std::size_t first = firstByte * 8;
    // Cuts off the padding bits past the row's last pixel.
    const std::size_t end = std::min(endByte * 8, width_);
    if (first >= end)
        return;
    for (std::size_t block = FirstBlockEndingAfter(first);
         block < columns_.size() && std::size_t(columns_[block].first) < end; ++block) {
        if (hasZero_[block] && hasOne_[block])
            continue;
        const std::size_t from = std::max<std::size_t>(std::size_t(columns_[block].first), first);
        const std::size_t to = std::min<std::size_t>(std::size_t(columns_[block].end), end);
        // Positions count from firstByte, where the caller's data begins: from byte 2, block [10,
        // 20) is scanned as [0, 4).
        scan(block, from - first, to - first);
    }
}

void BitValueBlocks::ScanBytes(const std::uint8_t* bytes, std::size_t firstByte, std::size_t endByte) {
    ForBlocksInBytes(firstByte, endByte, [&](std::size_t block, std::size_t from, std::size_t to) {
        ScanBits(bytes, from, to, hasZero_[block], hasOne_[block]);
    });
}

void BitValueBlocks::ScanFolded(const std::uint8_t* allOnes, const std::uint8_t* anyOne, std::size_t firstByte,
                                std::size_t endByte) {
    ForBlocksInBytes(firstByte, endByte, [&](std::size_t block, std::size_t from, std::size_t to) {
        // The ANDed rows have a 0 wherever any row had one, the ORed rows a 1. Presetting the
        // unwanted flag lets ScanBits stop once the wanted value turns up.
        char ignored = 1;
        if (!hasZero_[block])
            ScanBits(allOnes, from, to, hasZero_[block], ignored);
        ignored = 1;
        if (!hasOne_[block])
            ScanBits(anyOne, from, to, ignored, hasOne_[block]);
    });
}

void BitValueBlocks::AddZeros(std::size_t first, std::size_t end) {
    end = std::min(end, width_);
    if (first >= end)
        return;
    // One missing pixel is enough to mark a block, even if the range covers only part of it.
    for (std::size_t block = FirstBlockEndingAfter(first);
         block < columns_.size() && std::size_t(columns_[block].first) < end; ++block)
        hasZero_[block] = 1;
}

bool BitValueBlocks::AllHoldBoth() const {
    for (std::size_t i = 0; i < hasZero_.size(); ++i)
        if (!hasZero_[i] || !hasOne_[i])
            return false;
    return true;
}

// other needs at least as many blocks, as its flags are read by this object's indexes.
void BitValueBlocks::Merge(const BitValueBlocks& other) {
    for (std::size_t i = 0; i < hasZero_.size(); ++i) {
        hasZero_[i] = char(hasZero_[i] | other.hasZero_[i]);
        hasOne_[i] = char(hasOne_[i] | other.hasOne_[i]);
    }
}

}  // namespace korvanix
