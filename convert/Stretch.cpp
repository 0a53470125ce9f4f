#include "Stretch.h"

#include <algorithm>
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

// Which bit values occur in bits [first, end) of a one-bit row.
void ScanBits(const std::uint8_t* row, int first, int end, bool& hasZero, bool& hasOne)
{
    const int firstByte = first >> 3, lastByte = (end - 1) >> 3;
    for (int i = firstByte; i <= lastByte && !(hasZero && hasOne); ++i) {
        std::uint8_t mask = 0xFF;
        if (i == firstByte)
            mask &= std::uint8_t(0xFF >> (first & 7));
        if (i == lastByte)
            mask &= std::uint8_t(0xFF << (7 - ((end - 1) & 7)));
        const std::uint8_t bits = row[i] & mask;
        hasOne = hasOne || bits != 0;
        hasZero = hasZero || bits != mask;
    }
}

// AND of the colours of source row y over columns [span.first, span.end).
TColor RowAnd(const ImageData& source, int y, const Span& span)
{
    if (source.bitCount == 1) {
        bool hasZero = false, hasOne = false;
        ScanBits(source.Row(y), span.first, span.end, hasZero, hasOne);
        TColor result = kInvalidColor;
        if (hasZero)
            result &= source.IndexColor(0);
        if (hasOne)
            result &= source.IndexColor(1);
        return result;
    }
    TColor result = kInvalidColor;
    for (int x = span.first; x < span.end; ++x)
        result &= source.Pixel(x, y);
    return result;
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
