/*
 * Turns run-length codes into one colour index per byte by parsing the same data twice. The first
 * parse only measures which stretch of each row is touched; the sum of those lengths sizes the
 * storage, and each stretch gets its offset in it. The second parse then writes the indexes
 * through those offsets. Both parses must report the same pixels, since the writer relies on a
 * measured stretch for every row it is given.
 */
#include "convert/image/RunLengthPicture.h"

#include <cstring>
#include <vector>

#include "convert/bitmap/RunLengthParser.h"

namespace korvanix {

namespace {

// First pass: which stretch [first, end) of each row the codes reach.
class ReachedStretches {
public:
    struct Stretch {
        std::uint32_t row;
        std::uint32_t first;
        std::uint32_t end;
    };

    void Run(std::uint32_t row, std::uint32_t x, std::uint32_t count, std::uint8_t) { Reach(row, x, x + count); }
    void Literal(std::uint32_t row, std::uint32_t x, std::uint32_t count, const std::uint8_t*) {
        Reach(row, x, x + count);
    }
    const std::vector<Stretch>& Stretches() const { return stretches_; }

private:
    // Only the last stretch is compared, so a row gets a single entry as long as its codes arrive
    // together. Codes covering columns 2 to 4 and 9 to 11 merge into [2, 12); the gap between them
    // is stored too.
    void Reach(std::uint32_t row, std::uint32_t first, std::uint32_t end) {
        if (!stretches_.empty() && stretches_.back().row == row) {
            Stretch& last = stretches_.back();
            last.first = std::min(last.first, first);
            last.end = std::max(last.end, end);
            return;
        }
        stretches_.push_back(Stretch{row, first, end});
    }
    std::vector<Stretch> stretches_;
};

// Second pass: writes the indexes into the storage of the reached stretches.
// Rows come in increasing order, so the stretch of the current row is found
// by moving forward.
class IndexWriter {
public:
    IndexWriter(int bitCount, const std::vector<ReachedStretches::Stretch>& stretches,
                const std::vector<std::size_t>& offsets, std::uint8_t* storage)
        : bitCount_(bitCount), stretches_(stretches), offsets_(offsets), storage_(storage) {}

    void Run(std::uint32_t row, std::uint32_t x, std::uint32_t count, std::uint8_t value) {
        std::uint8_t* out = At(row, x);
        if (bitCount_ == 8) {
            std::memset(out, value, count);
            return;
        }
        // The high nibble comes first at whatever column the run starts: value 0x3A gives 3, 10,
        // 3, 10.
        const std::uint8_t pair[2] = {RunIndex(4, value, 0), RunIndex(4, value, 1)};
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = pair[i & 1];
    }
    void Literal(std::uint32_t row, std::uint32_t x, std::uint32_t count, const std::uint8_t* data) {
        std::uint8_t* out = At(row, x);
        if (bitCount_ == 8) {
            std::memcpy(out, data, count);
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = LiteralIndex(4, data, i);
    }

private:
    std::uint8_t* At(std::uint32_t row, std::uint32_t x) {
        // No bounds check: row must have been recorded by the first pass and must not lie before
        // the current stretch.
        while (stretches_[current_].row != row)
            ++current_;
        return storage_ + offsets_[current_] + (x - stretches_[current_].first);
    }

    int bitCount_;
    // Held by reference, so both vectors must outlive the writer.
    const std::vector<ReachedStretches::Stretch>& stretches_;
    const std::vector<std::size_t>& offsets_;
    std::uint8_t* storage_;
    std::size_t current_ = 0;
};

}  // namespace

void DecodeRunLength(const std::uint8_t* data, std::size_t size, int bitCount, ImageData& image) {
    const std::uint32_t width = std::uint32_t(image.width);
    const std::uint32_t height = std::uint32_t(image.height);

    ReachedStretches reached;
    RunLengthParser(bitCount, width, height).Parse(data, size, true, reached);
    const auto& stretches = reached.Stretches();

    std::vector<std::size_t> offsets;
    offsets.reserve(stretches.size());
    std::uint64_t total = 0;
    // Stretches are packed without padding: [2, 12) followed by [0, 5) gives offsets 0 and 10 and
    // a total of 15.
    for (const auto& stretch : stretches) {
        offsets.push_back(std::size_t(total));
        total += stretch.end - stretch.first;
    }
    // Index 0 for pixels inside a stretch that no code sets.
    image.MakeStorage(std::size_t(total), PixelFill::Zeroed);
    image.held = HeldRows::Pieces();
    for (std::size_t i = 0; i < stretches.size(); ++i)
        image.held.AddPiece(stretches[i].row, stretches[i].first, stretches[i].end, offsets[i]);

    IndexWriter writer(bitCount, stretches, offsets, image.pixels.get());
    // Same arguments as the first parse, so that each write falls inside its stretch.
    RunLengthParser(bitCount, width, height).Parse(data, size, true, writer);
}

}  // namespace korvanix
