// The codes of BI_RLE8 and BI_RLE4 pixel data.
//
// RunLengthParser walks the codes and hands each stretch of pixels it sets to
// a sink; what is kept of them is the sink's business (the whole picture's
// colour indexes, or only the pixels a conversion samples). Rows are counted
// in stored order, bottom row first. Pixels that no code sets are index 0;
// codes that reach past a row or outside the picture are dropped; data that
// stops early ends the picture there. Every code consumes input, so decoding
// ends on any byte sequence.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace korvanix {

// A sink has
//   void Run(std::uint32_t row, std::uint32_t x, std::uint32_t count, std::uint8_t value);
//     count pixels from x: RLE8 all index `value`; RLE4 the two nibbles of
//     value alternating, high first
//   void Literal(std::uint32_t row, std::uint32_t x, std::uint32_t count, const std::uint8_t* data);
//     count pixels from x given by data: RLE8 one byte each; RLE4 one nibble
//     each, high first
// Both are called only with 0 < count and x + count <= width.
class RunLengthParser {
public:
    RunLengthParser(int bitCount, std::uint32_t width, std::uint32_t height)
        : bitCount_(bitCount), width_(width), height_(height) {}

    bool Ended() const { return ended_; }

    // Parses codes from data and returns the bytes used. Unless data is the
    // last of the stream, stops before a code that data does not hold whole;
    // the caller hands the rest again with more bytes behind it.
    template <class Sink>
    std::size_t Parse(const std::uint8_t* data, std::size_t size, bool last, Sink& sink);

private:
    int bitCount_;
    std::uint32_t width_;
    std::uint32_t height_;
    // x stays within 0..width: a position past the row's end drops every
    // pixel until the next end of line, so it need not grow further.
    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    bool ended_ = false;
};

template <class Sink>
std::size_t RunLengthParser::Parse(const std::uint8_t* data, std::size_t size, bool last, Sink& sink) {
    std::size_t p = 0;
    while (!ended_ && size - p >= 2) {
        const std::uint8_t first = data[p];
        const std::uint8_t second = data[p + 1];
        if (first != 0) {
            const std::uint32_t count = std::min<std::uint32_t>(first, width_ - x_);
            if (count != 0)
                sink.Run(y_, x_, count, second);
            x_ += count;
            p += 2;
            continue;
        }
        if (second == 0) {  // end of line
            p += 2;
            x_ = 0;
            ended_ = ++y_ >= height_;
        } else if (second == 1) {  // end of bitmap
            p += 2;
            ended_ = true;
        } else if (second == 2) {  // delta: move right and up
            if (size - p < 4) {
                ended_ = last;
                return last ? size : p;
            }
            x_ = std::min<std::uint32_t>(x_ + data[p + 2], width_);
            y_ += data[p + 3];
            p += 4;
            ended_ = y_ >= height_;
        } else {  // absolute run, padded to a 16-bit boundary
            const std::size_t bytes = bitCount_ == 8 ? second : (second + 1u) / 2;
            const std::size_t padded = bytes + (bytes & 1);
            if (!last && size - p - 2 < padded)
                return p;
            p += 2;
            const std::size_t present = std::min(bytes, size - p);
            const std::uint32_t given =
                bitCount_ == 8 ? std::uint32_t(present) : std::min<std::uint32_t>(second, std::uint32_t(present * 2));
            const std::uint32_t count = std::min(given, width_ - x_);
            if (count != 0)
                sink.Literal(y_, x_, count, data + p);
            if (present < bytes) {
                ended_ = true;
                return size;
            }
            x_ = std::min<std::uint32_t>(x_ + second, width_);
            p += std::min(size - p, padded);
        }
    }
    if (last)
        ended_ = true;
    return ended_ ? size : p;
}

}  // namespace korvanix
