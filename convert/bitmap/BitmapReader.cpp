// Reading Windows bitmap files.
//
// A file opens with a 14-byte file header ("BM", file size, pixel offset)
// and then an information header whose first four bytes give its own size.
// The size tells the header's generation:
//
//   12   core header (Windows 2, OS/2 1): 16-bit unsigned width and height,
//        planes and bit count; colour-table entries of 3 bytes.
//   40   information header (Windows 3): signed 32-bit width and height (a
//        negative height stores the top row first), compression, pixel-data
//        size, resolution, colours used and important. With BI_BITFIELDS at
//        16 or 32 bits the three colour masks follow it.
//   52   version 2 (Adobe): the red, green and blue masks inside the header;
//   56   version 3 (Adobe): an alpha mask after them.
//   108  version 4 (Windows 95): masks, colour space and gamma.
//   124  version 5 (Windows 98): adds rendering intent and a colour profile.
//   16-64 OS/2 2 headers: the first 40 bytes as above, then OS/2 fields; their
//        compression 3 means Huffman coding, which takes the bit-fields value.
//
// Every header from 40 to 124 bytes is read as an information header with
// the colour masks, when it is long enough to hold them, at bytes 40 to 51.
// Colour spaces, gamma, profiles and alpha mean nothing to the icon and are
// skipped. Sizes from 4 to 39 other than 12, and below 4, are refused at once;
// a size above 124 is read to its end (a file that stops inside it gives
// "Stream read error") and then refused with the other headers that image
// creation does not take.
//
// The reader takes what a device-independent image can be made of: one
// plane; a positive width and a non-zero height; 1, 4, 8, 16, 24 or 32 bits
// uncompressed; 16 or 32 bits with BI_BITFIELDS; run-length data only with
// its own bit count (RLE8 at 8, RLE4 at 4) and stored bottom row first; at
// most 256 colour-table entries. Everything else is refused with the
// catalogue's text and a reason for developers. Pixel data is taken to follow
// the colour table directly (bfOffBits is not read), and a file that ends
// inside it still loads: the missing pixels are 0. What is made of the pixel
// data is the business of the stage that reads it (the whole picture, or the
// sampled pixels of the converter and the window).
#include "convert/bitmap/BitmapReader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "convert/LittleEndian.h"
#include "failure/Failure.h"

namespace korvanix {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestKnownHeaderSize = 124;
constexpr std::uint32_t kMaxColorTableEntries = 256;

std::uint16_t Get16(const std::uint8_t* p) {
    return std::uint16_t(LoadLittle(p, 2));
}
std::uint32_t Get32(const std::uint8_t* p) {
    return LoadLittle(p, 4);
}

[[noreturn]] void NotValid(const std::string& reason) {
    throw EInvalidGraphic(messages::kBitmapNotValid, reason);
}

// "Stream read error" for a part of the file that holds fewer bytes than its
// headers announce.
[[noreturn]] void CutShort(const char* what, std::uint64_t held, std::uint64_t announced) {
    throw EReadError(messages::kStreamRead, std::string(what) + " cut short: " + std::to_string(held) + " of " +
                                                std::to_string(announced) + " bytes");
}

// Reads exactly count bytes of the part named what, or raises "Stream read
// error" saying how much of it the source holds.
}  // namespace

void ReadExact(ByteSource& source, void* destination, std::size_t count, const char* what) {
    const std::size_t got = source.Read(destination, count);
    if (got != count)
        CutShort(what, got, count);
}

namespace {

std::string CompressionName(std::uint32_t compression) {
    switch (compression) {
        case kBiRgb:
            return "BI_RGB";
        case kBiRle8:
            return "RLE8";
        case kBiRle4:
            return "RLE4";
        case kBiBitFields:
            return "BI_BITFIELDS";
        default:
            return "compression " + std::to_string(compression);
    }
}

// Reads the source in order and keeps count of the bytes still unread, when
// the source knows its length (a stream learns it only at its end).
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source), left_(source.Size()) {}

    // Reads exactly count bytes of the part named what, or raises "Stream
    // read error" saying how much of it the file holds.
    void Read(void* destination, std::size_t count, const char* what) {
        if (left_)
            *left_ -= std::min<std::uint64_t>(*left_, count);
        ReadExact(source_, destination, count, what);
    }

    // Raises "Stream read error" when the source is known to hold fewer than
    // count more bytes for the part named what.
    void Require(std::uint64_t count, const char* what) const {
        if (left_ && count > *left_)
            CutShort(what, *left_, count);
    }

    // Reads past count bytes of the part named what, as Read does.
    void Skip(std::uint64_t count, const char* what) {
        Require(count, what);
        std::uint8_t scratch[4096];
        while (count > 0) {
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(count, sizeof scratch));
            Read(scratch, chunk, what);
            count -= chunk;
        }
    }

    // The bytes still unread; none for a stream.
    std::optional<std::uint64_t> Left() const { return left_; }

private:
    ByteSource& source_;
    std::optional<std::uint64_t> left_;
};

// Everything the headers say, parsed once; a core header becomes an
// information header with BI_RGB and every other field 0.
struct Header {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};

    bool Core() const { return size == kCoreHeaderSize; }
    bool RunLength() const { return compression != kBiRgb && compression != kBiBitFields; }
    bool MasksFollowHeader() const {
        return size == kInfoHeaderSize && compression == kBiBitFields && (bitCount == 16 || bitCount == 32);
    }
    std::uint64_t Rows() const { return std::uint64_t(height < 0 ? -height : height); }
    // The picture's own storage at the file's bits per pixel.
    std::uint64_t StorageSize() const { return RowSize(std::uint64_t(width), bitCount) * Rows(); }
    // Colour-table entries: biClrUsed, or 2, 16 or 256 for 1, 4 or 8 bits when 0.
    std::uint32_t ColorTableEntries() const {
        if (colorsUsed != 0)
            return colorsUsed;
        return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    }
    std::size_t ColorEntrySize() const { return Core() ? 3 : 4; }
};

// The validity rules of image creation, one predicate each.

bool HeaderSizeKnown(const Header& header) {
    return header.Core() || (header.size >= kInfoHeaderSize && header.size <= kLargestKnownHeaderSize);
}

// Rows are counted in an int: a height of -2^31 has one too many.
bool SizeOk(const Header& header) {
    return header.width > 0 && header.height != 0 && header.Rows() <= std::uint64_t(std::numeric_limits<int>::max());
}

bool BitCountUncompressed(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool BitCountAndCompressionOk(const Header& header) {
    switch (header.compression) {
        case kBiRgb:
            return BitCountUncompressed(header.bitCount);
        case kBiBitFields:
            return header.bitCount == 16 || header.bitCount == 32;
        case kBiRle8:
            return header.bitCount == 8;
        case kBiRle4:
            return header.bitCount == 4;
        default:
            return false;
    }
}

// Run-length data is always stored bottom row first.
bool RowOrderOk(const Header& header) {
    return !header.RunLength() || header.height > 0;
}

// Refuses what no image can be made of. The picture's claimed size alone
// refuses nothing more: what is allocated for it follows the bytes the file
// holds (the whole reader) or the pixels that are sampled, and is bounded
// where it is made.
void CheckCanCreate(const Header& header) {
    if (!HeaderSizeKnown(header))
        NotValid("header size " + std::to_string(header.size) + " is not one of a known generation");
    if (!SizeOk(header))
        NotValid(header.width <= 0 ? "width is " + std::to_string(header.width)
                                   : "height is " + std::to_string(header.height));
    if (!BitCountAndCompressionOk(header))
        NotValid(CompressionName(header.compression) + " with " + std::to_string(header.bitCount) + " bits per pixel");
    if (!RowOrderOk(header))
        NotValid(CompressionName(header.compression) + " stored top row first");
}

// The 14-byte file header; false for a source that holds no byte at all.
bool ReadFileHeader(ByteSource& source, Reader& reader) {
    std::uint8_t bytes[kFileHeaderSize];
    if (source.Size() == 0)
        return false;
    if (!source.Size()) {
        // A stream tells that it is empty only by ending.
        const std::size_t got = source.Read(bytes, 1);
        if (got == 0)
            return false;
        const std::size_t rest = source.Read(bytes + 1, sizeof bytes - 1);
        if (rest < sizeof bytes - 1)
            CutShort("file header", 1 + rest, sizeof bytes);
    } else {
        reader.Read(bytes, sizeof bytes, "file header");
    }
    if (Get16(bytes) != 0x4D42)
        NotValid("file does not start with BM");
    return true;
}

// The information header (or core header) and the colour masks behind it.
Header ReadHeader(Reader& reader) {
    std::uint8_t bytes[kLargestKnownHeaderSize] = {};
    reader.Read(bytes, 4, "header size");
    Header header;
    header.size = Get32(bytes);
    if (header.Core()) {
        reader.Read(bytes + 4, 8, "core header");
        header.width = Get16(bytes + 4);
        header.height = Get16(bytes + 6);
        header.planes = Get16(bytes + 8);
        header.bitCount = Get16(bytes + 10);
    } else {
        if (header.size < kInfoHeaderSize)
            NotValid("header size " + std::to_string(header.size) + " is below 40 and not 12");
        reader.Require(header.size - 4, "information header");
        const std::uint32_t known = std::min(header.size, kLargestKnownHeaderSize);
        reader.Read(bytes + 4, known - 4, "information header");
        reader.Skip(header.size - known, "information header");
        header.width = std::int32_t(Get32(bytes + 4));
        header.height = std::int32_t(Get32(bytes + 8));
        header.planes = Get16(bytes + 12);
        header.bitCount = Get16(bytes + 14);
        header.compression = Get32(bytes + 16);
        header.sizeImage = Get32(bytes + 20);
        header.colorsUsed = Get32(bytes + 32);
        // Longer headers carry the colour masks after the first 40 bytes;
        // parts beyond a shorter header's end stay 0.
        for (std::size_t i = 0; i < 3; ++i)
            header.masks[i] = Get32(bytes + 40 + 4 * i);
    }
    if (header.planes != 1)
        NotValid("planes is " + std::to_string(header.planes) + ", not 1");
    if (header.MasksFollowHeader()) {
        std::uint8_t masks[12];
        reader.Read(masks, sizeof masks, "colour masks");
        for (std::size_t i = 0; i < 3; ++i)
            header.masks[i] = Get32(masks + 4 * i);
    }
    return header;
}

// The colour table, widened to 4-byte entries after a core header.
void ReadColorTable(Reader& reader, const Header& header, ImageFormat& table) {
    const std::uint32_t count = header.ColorTableEntries();
    if (count > kMaxColorTableEntries)
        NotValid("colour table of " + std::to_string(count) + " entries, more than 256");
    const std::size_t entrySize = header.ColorEntrySize();
    std::uint8_t bytes[kMaxColorTableEntries * 4];
    reader.Read(bytes, count * entrySize, "colour table");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + i * entrySize;
        table.colors[i] = RgbQuad{entry[0], entry[1], entry[2], header.Core() ? std::uint8_t(0) : entry[3]};
    }
    table.colorCount = int(count);
}

// Bytes of pixel data to read: row size x rows, or for other compressions a
// non-zero biSizeImage; never more than the file still holds, where that is
// known.
std::uint64_t PixelDataSize(const Header& header, std::optional<std::uint64_t> left) {
    std::uint64_t size = header.StorageSize();
    if (header.compression != kBiRgb && header.sizeImage != 0)
        size = header.sizeImage;
    return left ? std::min(size, *left) : size;
}

void SetChannelMasks(ImageFormat& image, const Header& header) {
    std::uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (header.compression == kBiBitFields)
        std::copy(header.masks, header.masks + 3, masks);
    else if (header.bitCount == 16)
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    image.bitFields = header.compression == kBiBitFields;
    image.red = MakeChannelMask(masks[0]);
    image.green = MakeChannelMask(masks[1]);
    image.blue = MakeChannelMask(masks[2]);
}

// The picture that the pixel data makes: its size, format and colour table.
// A run-length picture is shown as a 32-bit picture stored bottom row first.
ImageFormat ImageFormatFor(const Header& header, const ImageFormat& table) {
    ImageFormat format;
    format.width = int(header.width);
    format.height = int(header.Rows());
    format.bitCount = header.RunLength() ? 32 : header.bitCount;
    format.topDown = header.height < 0;
    format.colors = table.colors;
    format.colorCount = table.colorCount;
    if (header.RunLength())
        SetChannelMasks(format, Header{});
    else if (header.bitCount >= 16)
        SetChannelMasks(format, header);
    return format;
}

}  // namespace

std::optional<PixelLayout> ReadPixelLayout(ByteSource& source) {
    Reader reader(source);
    if (!ReadFileHeader(source, reader))
        return std::nullopt;
    const Header header = ReadHeader(reader);
    ImageFormat table;
    ReadColorTable(reader, header, table);
    CheckCanCreate(header);

    PixelLayout layout;
    layout.size = PixelDataSize(header, reader.Left());
    layout.format = ImageFormatFor(header, table);
    layout.runLengthBits = header.RunLength() ? header.bitCount : 0;
    layout.rowSize = header.RunLength() ? 0 : std::size_t(RowSize(std::uint64_t(header.width), header.bitCount));
    layout.offset = source.Position();
    return layout;
}

}  // namespace korvanix
