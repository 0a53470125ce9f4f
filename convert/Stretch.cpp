#include "Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvanix {

namespace {

struct Span {
    int first = 0;
    int end = 0;  // one past the last
};

int Sample(int i, int sourceExtent, int destinationExtent)
{
    return int(((2 * std::int64_t(i) + 1) * sourceExtent) / (2 * std::int64_t(destinationExtent)));
}

// The source pixels that fall onto destination pixel i along one axis.
Span SpanFor(int i, int sourceExtent, int destinationExtent, bool combine)
{
    if (!combine || destinationExtent >= sourceExtent) {
        const int s = Sample(i, sourceExtent, destinationExtent);
        return {s, s + 1};
    }
    const int first = int((std::int64_t(i) * sourceExtent) / destinationExtent);
    const int next = int((std::int64_t(i + 1) * sourceExtent) / destinationExtent);
    return {first, std::max(next, first + 1)};
}

std::vector<Span> SpansFor(int sourceExtent, int destinationExtent, bool combine)
{
    std::vector<Span> spans(static_cast<std::size_t>(destinationExtent));
    for (int i = 0; i < destinationExtent; ++i)
        spans[std::size_t(i)] = SpanFor(i, sourceExtent, destinationExtent, combine);
    return spans;
}

void Put(ImageData& destination, const TRect& rect, int x, int y, TColor colour)
{
    const int dx = rect.left + x, dy = rect.top + y;
    if (destination.Contains(dx, dy))
        destination.StoreRaw(dx, dy, destination.Encode(colour));
}

// Which bit values occur in bits [first, end) of a one-bit row. Whole bytes
// in the middle are looked at eight at a time.
void ScanBits(const std::uint8_t* row, int first, int end, bool& hasZero, bool& hasOne)
{
    const int firstByte = first >> 3, lastByte = (end - 1) >> 3;
    auto look = [&](std::uint8_t bits, std::uint8_t mask) {
        bits &= mask;
        hasOne = hasOne || bits != 0;
        hasZero = hasZero || bits != mask;
    };
    if (firstByte == lastByte) {
        look(row[firstByte], std::uint8_t((0xFF >> (first & 7)) & (0xFF << (7 - ((end - 1) & 7)))));
        return;
    }
    look(row[firstByte], std::uint8_t(0xFF >> (first & 7)));
    look(row[lastByte], std::uint8_t(0xFF << (7 - ((end - 1) & 7))));
    int i = firstByte + 1;
    for (; i + 8 <= lastByte && !(hasZero && hasOne); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, row + i, sizeof word);
        hasOne = hasOne || word != 0;
        hasZero = hasZero || word != ~std::uint64_t(0);
    }
    for (; i < lastByte && !(hasZero && hasOne); ++i)
        look(row[i], 0xFF);
}

// AND of the colours of source row y over columns [span.first, span.end).
TColor RowAnd(const ImageData& source, int y, const Span& span)
{
    TColor result = kInvalidColor;
    for (int x = span.first; x < span.end; ++x)
        result &= source.Pixel(x, y);
    return result;
}

// How much of a one-bit row is folded at a time: bounds the working memory
// whatever the picture's width.
constexpr std::size_t kFoldChunkBytes = 64 * 1024;

// Folds bytes [start, start + length) of the source rows of span into their
// bitwise AND (a 0 there: some row has a 0) and OR (a 1 there: some row has a 1).
void FoldRows(const ImageData& source, const Span& span, std::size_t start, std::size_t length,
              std::uint8_t* allOnes, std::uint8_t* anyOne)
{
    std::memset(allOnes, 0xFF, length);
    std::memset(anyOne, 0x00, length);
    for (int sy = span.first; sy < span.end; ++sy) {
        const std::uint8_t* row = source.Row(sy) + start;
        for (std::size_t i = 0; i < length; ++i) {
            allOnes[i] &= row[i];
            anyOne[i] |= row[i];
        }
    }
}

// Which bit values occur in each column block of the source rows of span.
// The rows are folded a chunk at a time, so each source byte is read once
// however narrow, wide or tall the picture is.
void FindBitValues(const ImageData& source, const Span& span, const std::vector<Span>& columns,
                   std::vector<char>& hasZero, std::vector<char>& hasOne)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(source.width) + 7) / 8;
    const std::size_t chunkBytes = std::min(rowBytes, kFoldChunkBytes);
    std::vector<std::uint8_t> allOnes(chunkBytes), anyOne(chunkBytes);
    std::fill(hasZero.begin(), hasZero.end(), 0);
    std::fill(hasOne.begin(), hasOne.end(), 0);
    std::size_t firstColumn = 0;
    for (std::size_t start = 0; start < rowBytes; start += chunkBytes) {
        const std::size_t length = std::min(chunkBytes, rowBytes - start);
        FoldRows(source, span, start, length, allOnes.data(), anyOne.data());
        const std::int64_t chunkFirst = std::int64_t(start) * 8;
        const std::int64_t chunkEnd = std::min<std::int64_t>(std::int64_t(start + length) * 8, source.width);
        while (firstColumn < columns.size() && columns[firstColumn].end <= chunkFirst)
            ++firstColumn;
        for (std::size_t x = firstColumn; x < columns.size() && columns[x].first < chunkEnd; ++x) {
            const int first = int(std::max<std::int64_t>(columns[x].first, chunkFirst) - chunkFirst);
            const int end = int(std::min<std::int64_t>(columns[x].end, chunkEnd) - chunkFirst);
            bool zero = hasZero[x], one = hasOne[x], unused = true;
            ScanBits(allOnes.data(), first, end, zero, unused);
            unused = true;
            ScanBits(anyOne.data(), first, end, unused, one);
            hasZero[x] = zero;
            hasOne[x] = one;
        }
    }
}

// The AND over a one-bit block is the AND of the colours of the bit values
// that occur in it. Destination rows that take the same source rows (an
// enlarged axis) reuse the row before.
void OneBitBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect,
                        const std::vector<Span>& columns, const std::vector<Span>& rows)
{
    const int w = rect.Width(), h = rect.Height();
    std::vector<char> hasZero(static_cast<std::size_t>(w)), hasOne(static_cast<std::size_t>(w));
    std::vector<TColor> line(static_cast<std::size_t>(w));
    Span previous{-1, -1};
    for (int y = 0; y < h; ++y) {
        const Span& span = rows[std::size_t(y)];
        if (span.first != previous.first || span.end != previous.end) {
            FindBitValues(source, span, columns, hasZero, hasOne);
            for (std::size_t x = 0; x < line.size(); ++x) {
                TColor colour = kInvalidColor;
                if (hasZero[x])
                    colour &= source.IndexColor(0);
                if (hasOne[x])
                    colour &= source.IndexColor(1);
                line[x] = colour & 0x00FFFFFF;
            }
            previous = span;
        }
        for (int x = 0; x < w; ++x)
            Put(destination, rect, x, y, line[std::size_t(x)]);
    }
}

}  // namespace

void StretchColorOnColor(const ImageData& source, ImageData& destination, const TRect& rect)
{
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    std::vector<int> columns(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[std::size_t(x)] = Sample(x, source.width, w);
    for (int y = 0; y < h; ++y) {
        const int sy = Sample(y, source.height, h);
        for (int x = 0; x < w; ++x)
            Put(destination, rect, x, y, source.Pixel(columns[std::size_t(x)], sy));
    }
}

void StretchBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect)
{
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    const std::vector<Span> columns = SpansFor(source.width, w, true);
    const std::vector<Span> rows = SpansFor(source.height, h, true);
    if (source.bitCount == 1) {
        OneBitBlackOnWhite(source, destination, rect, columns, rows);
        return;
    }
    std::vector<TColor> combined(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(combined.begin(), combined.end(), kInvalidColor);
        for (int sy = rows[std::size_t(y)].first; sy < rows[std::size_t(y)].end; ++sy)
            for (int x = 0; x < w; ++x)
                combined[std::size_t(x)] &= RowAnd(source, sy, columns[std::size_t(x)]);
        for (int x = 0; x < w; ++x)
            Put(destination, rect, x, y, combined[std::size_t(x)] & 0x00FFFFFF);
    }
}

}  // namespace korvanix
