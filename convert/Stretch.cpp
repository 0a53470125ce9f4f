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

// The AND over a one-bit block is the AND of the colours of the bit values
// that occur in it. Each block is scanned in place, a word at a time, and
// stops as soon as both values have been seen; destination rows that take the
// same source rows (an enlarged axis) reuse the row before.
void OneBitBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect,
                        const std::vector<Span>& columns, const std::vector<Span>& rows)
{
    const int w = rect.Width(), h = rect.Height();
    std::vector<TColor> line(static_cast<std::size_t>(w));
    Span previous{-1, -1};
    for (int y = 0; y < h; ++y) {
        const Span& span = rows[std::size_t(y)];
        if (span.first != previous.first || span.end != previous.end) {
            for (int x = 0; x < w; ++x) {
                const Span& block = columns[std::size_t(x)];
                bool hasZero = false, hasOne = false;
                for (int sy = span.first; sy < span.end && !(hasZero && hasOne); ++sy)
                    ScanBits(source.Row(sy), block.first, block.end, hasZero, hasOne);
                TColor colour = kInvalidColor;
                if (hasZero)
                    colour &= source.IndexColor(0);
                if (hasOne)
                    colour &= source.IndexColor(1);
                line[std::size_t(x)] = colour & 0x00FFFFFF;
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
