#include "convert/image/Stretch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace korvanix {

namespace {

// The source pixels that fall onto destination pixel i along one axis.
Span SpanFor(int i, int sourceExtent, int destinationExtent) {
    if (destinationExtent >= sourceExtent) {
        const int s = Sample(i, sourceExtent, destinationExtent);
        return {s, s + 1};
    }
    const int first = int((std::int64_t(i) * sourceExtent) / destinationExtent);
    const int next = int((std::int64_t(i + 1) * sourceExtent) / destinationExtent);
    return {first, std::max(next, first + 1)};
}

TColor BlockColor(const ImageData& source, bool hasZero, bool hasOne) {
    TColor color = kInvalidColor;
    if (hasZero)
        color &= source.IndexColor(0);
    if (hasOne)
        color &= source.IndexColor(1);
    return color & 0x00FFFFFF;
}

void Put(ImageData& destination, const TRect& rect, int x, int y, TColor color) {
    const int dx = rect.left + x, dy = rect.top + y;
    if (destination.Contains(dx, dy))
        destination.StoreRaw(dx, dy, destination.Encode(color));
}

// AND of the colours of source row y over columns [span.first, span.end).
TColor RowAnd(const ImageData& source, int y, const Span& span) {
    TColor result = kInvalidColor;
    for (int x = span.first; x < span.end; ++x)
        result &= source.Pixel(x, y);
    return result;
}

// How much of one-bit rows is folded at a time: bounds the working memory
// whatever the picture's width, and stays in the cache.
constexpr std::size_t kFoldChunkBytes = 32 * 1024;

// Folds bytes [start, start + length) of stored rows [first, end) into their
// bitwise AND (a 0 bit: some row has a 0 there) and OR (a 1 bit: some row has
// a 1 there).
void FoldRows(const ImageData& source, std::size_t first, std::size_t end, std::size_t start, std::size_t length,
              std::uint8_t* allOnes, std::uint8_t* anyOne) {
    std::memset(allOnes, 0xFF, length);
    std::memset(anyOne, 0x00, length);
    for (std::size_t row = first; row < end; ++row) {
        const std::uint8_t* bytes = source.pixels.get() + row * source.rowSize + start;
        for (std::size_t i = 0; i < length; ++i) {
            allOnes[i] &= bytes[i];
            anyOne[i] |= bytes[i];
        }
    }
}

// Scans the source rows of span (rows as displayed) into blocks. Rows held
// whole are folded a chunk at a time, so each of their bytes is read once;
// a row held in part is scanned alone; rows, and parts of a row, that the
// storage does not hold count as 0 bits, looked at once per span however
// many rows they are.
void ScanRows(const ImageData& source, const Span& span, BitValueBlocks& blocks) {
    const std::size_t width = std::size_t(source.width);
    const std::size_t rowBytes = (width + 7) / 8;
    const std::size_t holding = source.held.RowsHolding(source.rowSize, std::size_t(source.height));
    const std::size_t first = source.StoredRow(source.topDown ? span.first : span.end - 1);
    const std::size_t end = first + std::size_t(span.end - span.first);
    if (end > holding)
        blocks.AddZeros(0, width);
    // Rows held whole come first in the storage, then at most one held in part.
    std::size_t whole = std::min(end, holding);
    if (whole > first && source.held.Span(source.pixels.get(), source.rowSize, whole - 1).end < rowBytes) {
        const HeldSpan part = source.held.Span(source.pixels.get(), source.rowSize, --whole);
        blocks.ScanBytes(part.bytes, part.first, part.end);
        blocks.AddZeros(part.end * 8, width);
    }
    if (whole <= first)
        return;
    const std::size_t chunk = std::min(rowBytes, kFoldChunkBytes);
    std::vector<std::uint8_t> allOnes(chunk), anyOne(chunk);
    for (std::size_t start = 0; start < rowBytes; start += chunk) {
        const std::size_t length = std::min(chunk, rowBytes - start);
        FoldRows(source, first, whole, start, length, allOnes.data(), anyOne.data());
        blocks.ScanFolded(allOnes.data(), anyOne.data(), start, start + length);
    }
}

// The AND over a one-bit block is the AND of the colours of the bit values
// that occur in it. Destination rows that take the same source rows (an
// enlarged axis) reuse the row before.
void OneBitBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect,
                        const std::vector<Span>& columns, const std::vector<Span>& rows) {
    const int w = rect.Width(), h = rect.Height();
    BitValueBlocks blocks(columns, std::size_t(source.width));
    std::vector<TColor> line(static_cast<std::size_t>(w));
    Span previous{-1, -1};
    for (int y = 0; y < h; ++y) {
        const Span& span = rows[std::size_t(y)];
        if (span.first != previous.first || span.end != previous.end) {
            blocks.Clear();
            ScanRows(source, span, blocks);
            for (std::size_t x = 0; x < line.size(); ++x)
                line[x] = BlockColor(source, blocks.HasZero(x), blocks.HasOne(x));
            previous = span;
        }
        for (int x = 0; x < w; ++x)
            Put(destination, rect, x, y, line[std::size_t(x)]);
    }
}

// A 24-bit source and one in the display's format hold blue, green and red
// in their first three bytes, as a display-format pixel does: a stretch of
// either onto a display-format destination copies those bytes, the unused
// fourth byte 0. The bytes a source pixel takes then (3 or 4); 0 for any
// other pair.
int BytesCopiedOntoDisplay(const ImageData& source, const ImageData& destination) {
    if (!destination.InDisplayFormat() || !destination.HoldsEverything() || !source.HoldsEverything())
        return 0;
    if (source.bitCount == 24)
        return 3;
    return source.InDisplayFormat() ? 4 : 0;
}

// Pixels columns[0..count) of a source row, of pixelBytes each, into count
// display-format pixels at to.
void CopySampledOntoDisplay(const std::uint8_t* from, int pixelBytes, const int* columns, std::uint8_t* to, int count) {
    for (int x = 0; x < count; ++x) {
        const std::uint8_t* pixel = from + std::size_t(columns[x]) * std::size_t(pixelBytes);
        StoreLittle(to + 4 * std::size_t(x), LoadLittle(pixel, 3), 4);
    }
}

}  // namespace

int Sample(int i, int sourceExtent, int destinationExtent) {
    return int(((2 * std::int64_t(i) + 1) * sourceExtent) / (2 * std::int64_t(destinationExtent)));
}

std::vector<int> SampleIndices(int sourceExtent, int destinationExtent) {
    std::vector<int> indices(std::size_t(std::max(destinationExtent, 0)));
    for (int i = 0; i < destinationExtent; ++i)
        indices[std::size_t(i)] = Sample(i, sourceExtent, destinationExtent);
    return indices;
}

std::vector<Span> BlackOnWhiteSpans(int sourceExtent, int destinationExtent) {
    std::vector<Span> spans(static_cast<std::size_t>(destinationExtent));
    for (int i = 0; i < destinationExtent; ++i)
        spans[std::size_t(i)] = SpanFor(i, sourceExtent, destinationExtent);
    return spans;
}

void StretchColorOnColor(const ImageData& source, ImageData& destination, const TRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    const std::vector<int> columns = SampleIndices(source.width, w);
    // Only the part of the rectangle inside the destination is drawn.
    const int firstX = std::max(0, -rect.left), endX = std::min(w, destination.width - rect.left);
    const int firstY = std::max(0, -rect.top), endY = std::min(h, destination.height - rect.top);
    const int copiedBytes = BytesCopiedOntoDisplay(source, destination);
    for (int y = firstY; y < endY; ++y) {
        const int sy = Sample(y, source.height, h);
        if (copiedBytes != 0) {
            CopySampledOntoDisplay(source.Row(sy), copiedBytes, columns.data() + firstX,
                                   destination.Row(rect.top + y) + 4 * std::size_t(rect.left + firstX), endX - firstX);
            continue;
        }
        for (int x = firstX; x < endX; ++x)
            destination.StoreRaw(rect.left + x, rect.top + y,
                                 destination.Encode(source.Pixel(columns[std::size_t(x)], sy)));
    }
}

void StretchBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect) {
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    const std::vector<Span> columns = BlackOnWhiteSpans(source.width, w);
    const std::vector<Span> rows = BlackOnWhiteSpans(source.height, h);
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
