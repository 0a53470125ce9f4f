/*
 * Turns the bytes of a Windows bitmap into an ImageData in one forward pass. ReadBitmap takes the
 * file header, information header, separate masks, colour table and pixels in that order and never
 * seeks back, so a step that consumes too few or too many bytes shifts all later ones. The shared
 * Reader counts the bytes left, which caps the pixel read. Once the header has passed its checks,
 * the pixels go straight into the image or are decoded from run lengths to 32 bits each.
 */
#include "BitmapReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Errors.h"
#include "RunLengthDecoder.h"

namespace korvanix {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestHeaderSize = 124;

std::uint16_t Get16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
// The casts come before the shifts because a byte of 0x80 or more shifted left by 24 would not fit
// in an int.
std::uint32_t Get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

[[noreturn]] void NotValid()
{
    throw EInvalidGraphic(messages::kBitmapNotValid);
}

// Reads exactly count bytes or raises "Stream read error".
void ReadExact(ByteSource& source, void* destination, std::size_t count)
{
    if (source.Read(destination, count) != count)
        throw EReadError(messages::kStreamRead);
}

// The information header as the rest of the reader uses it; a core header
// is turned into one with BI_RGB and every other field 0.
struct Header {
    bool core = false;
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t sizeImage = 0;
    std::uint32_t colourCount = 0;
    std::uint32_t masks[3] = {0, 0, 0};

    // Bit fields count as uncompressed: the pixels are stored plainly and just the channel masks
    // differ.
    bool Compressed() const { return compression != kBiRgb && compression != kBiBitFields; }
    std::uint64_t Rows() const { return std::uint64_t(height < 0 ? -height : height); }
    // Needs a positive width, since a negative one would become a huge unsigned value. At 32 bits,
    // even 2^31 - 1 pixels by 2^31 rows fits in 64 bits.
    std::uint64_t StorageSize() const { return RowSize(std::uint64_t(width), bitCount) * Rows(); }
};

// Tracks how many bytes of the source are still unread.
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source), left_(source.Size()) {}
    void Read(void* destination, std::size_t count)
    {
        ReadExact(source_, destination, count);
        // The minimum keeps the count from wrapping below 0 if the source yields more than its
        // Size() announced.
        left_ -= std::min<std::uint64_t>(left_, count);
    }
    std::uint64_t Left() const { return left_; }
    ByteSource& Source() { return source_; }

private:
    ByteSource& source_;
    std::uint64_t left_;
};

Header ReadHeader(Reader& reader)
{
    // The zero fill matters for a 40-byte header, which leaves offsets 40 to 51 unread although
    // the masks are taken from there.
    std::uint8_t bytes[kLargestHeaderSize] = {};
    reader.Read(bytes, 4);
    Header header;
    header.size = Get32(bytes);
    if (header.size == kCoreHeaderSize) {
        reader.Read(bytes + 4, 8);
        header.core = true;
        header.width = Get16(bytes + 4);
        header.height = Get16(bytes + 6);
        header.planes = Get16(bytes + 8);
        header.bitCount = Get16(bytes + 10);
        return header;
    }
    // The upper limit also keeps the next read inside the buffer.
    if (header.size < kInfoHeaderSize || header.size > kLargestHeaderSize)
        NotValid();
    reader.Read(bytes + 4, header.size - 4);
    header.width = std::int32_t(Get32(bytes + 4));
    // The sign carries the row order: 0xFFFFFFFE becomes -2, a top-down picture of 2 rows.
    header.height = std::int32_t(Get32(bytes + 8));
    header.planes = Get16(bytes + 12);
    header.bitCount = Get16(bytes + 14);
    header.compression = Get32(bytes + 16);
    header.sizeImage = Get32(bytes + 20);
    header.colourCount = Get32(bytes + 32);
    // Longer headers carry the colour masks after the first 40 bytes; parts
    // beyond a short header's end stay 0.
    for (int i = 0; i < 3; ++i)
        header.masks[i] = Get32(bytes + 40 + 4 * i);
    return header;
}

// With a 40-byte header the masks stand between header and colour table and must be consumed here.
// Longer headers already hold them, so reading again would shift the table and pixels by 12 bytes.
void ReadSeparateMasks(Reader& reader, Header& header)
{
    if (header.size != kInfoHeaderSize || header.compression != kBiBitFields ||
        (header.bitCount != 16 && header.bitCount != 32))
        return;
    std::uint8_t bytes[12];
    reader.Read(bytes, sizeof bytes);
    for (int i = 0; i < 3; ++i)
        header.masks[i] = Get32(bytes + 4 * i);
}

int ReadColourTable(Reader& reader, const Header& header, std::array<RgbQuad, 256>& table)
{
    std::uint32_t count = header.colourCount;
    if (count > 256)
        NotValid();
    // A count of 0 stands for the full table of the depth, such as 16 entries at 4 bits, and for
    // no table above 8 bits. A stated count is read at any depth, because the pixels come after
    // it.
    if (count == 0)
        count = header.bitCount == 1 ? 2 : header.bitCount == 4 ? 16 : header.bitCount == 8 ? 256 : 0;
    const std::size_t entrySize = header.core ? 3 : 4;
    std::uint8_t bytes[256 * 4];
    reader.Read(bytes, count * entrySize);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + i * entrySize;
        table[i] = RgbQuad{entry[0], entry[1], entry[2], header.core ? std::uint8_t(0) : entry[3]};
    }
    return int(count);
}

// Refuses what no image can be made of, and pictures whose pixel storage
// would exceed the memory bound, before anything is allocated.
void CheckCanCreate(const Header& header)
{
    if (header.width <= 0 || header.height == 0)
        NotValid();
    const int bits = header.bitCount;
    switch (header.compression) {
    case kBiRgb:
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            NotValid();
        break;
    case kBiBitFields:
        if (bits != 16 && bits != 32)
            NotValid();
        break;
    case kBiRle8:
        if (bits != 8 || header.height < 0)
            NotValid();
        break;
    case kBiRle4:
        if (bits != 4 || header.height < 0)
            NotValid();
        break;
    default:
        NotValid();
    }
    if (header.StorageSize() > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory);
    // A run-length picture is decoded into 32 bits per pixel.
    if (header.Compressed() && RowSize(std::uint64_t(header.width), 32) * header.Rows() > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory);
}

// A negative height becomes a positive row count plus the top-down flag.
std::shared_ptr<ImageData> NewImageFor(const Header& header, int bitCount, bool zeroed)
{
    return ImageData::Create(int(header.width), int(header.Rows()), bitCount, header.height < 0,
                             zeroed ? PixelFill::Zeroed : PixelFill::Uninitialized);
}

void SetChannelMasks(ImageData& image, const Header& header)
{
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

// Uncompressed pixels keep the file's format: read in one piece straight into
// the image's storage; storage past the end of the file's data becomes 0.
std::shared_ptr<ImageData> ReadUncompressed(Reader& reader, const Header& header, std::uint64_t pixelBytes)
{
    // Zeroing is needed just when the file runs short; otherwise the read overwrites the whole
    // storage.
    const bool shortData = pixelBytes < header.StorageSize();
    auto image = NewImageFor(header, header.bitCount, shortData);
    if (header.bitCount >= 16)
        SetChannelMasks(*image, header);
    // With bit fields the byte count may come from sizeImage, which can exceed the storage, so the
    // smaller of the two limits the write.
    const std::size_t count = std::size_t(std::min<std::uint64_t>(pixelBytes, image->storageSize));
    reader.Read(image->pixels.get(), count);
    return image;
}

std::shared_ptr<ImageData> ReadRunLength(Reader& reader, const Header& header, std::uint64_t pixelBytes,
                                         const ImageData& table)
{
    const std::size_t count = std::size_t(pixelBytes);
    const PixelStorage compressed = AllocatePixels(count);
    reader.Read(compressed.get(), count);

    auto image = NewImageFor(header, 32, false);
    image->topDown = false;
    // A default Header has BI_RGB and 0 bits, which selects the masks of one byte per channel that
    // the decoded pixels use.
    SetChannelMasks(*image, Header{});
    std::uint32_t colours[256];
    // All 256 entries are filled, so any byte value has a colour; IndexColor gives black past the
    // table's end. Red and blue change places: TColor 0x000000FF, pure red, becomes the pixel
    // 0x00FF0000.
    for (std::uint32_t i = 0; i < 256; ++i) {
        const TColor colour = table.IndexColor(i);
        colours[i] = std::uint32_t(BlueOf(colour)) | (std::uint32_t(GreenOf(colour)) << 8) |
                     (std::uint32_t(RedOf(colour)) << 16);
    }
    DecodeRunLength(compressed.get(), count, header.bitCount, colours, *image);
    return image;
}

}  // namespace

std::shared_ptr<ImageData> ReadBitmap(ByteSource& source)
{
    if (source.Size() == 0)
        return nullptr;
    Reader reader(source);
    std::uint8_t fileHeader[14];
    reader.Read(fileHeader, sizeof fileHeader);
    if (Get16(fileHeader) != 0x4D42)
        NotValid();

    Header header = ReadHeader(reader);
    if (header.planes != 1)
        NotValid();
    ReadSeparateMasks(reader, header);

    ImageData table;
    table.colorCount = ReadColourTable(reader, header, table.colors);
    // Comes after the table read, so a file that ends inside its table raises EReadError even if
    // its compression is unknown too.
    CheckCanCreate(header);

    // The pixel data is taken to follow the colour table directly.
    std::uint64_t pixelBytes = header.StorageSize();
    // A sizeImage of 0 leaves the uncompressed size as the limit. The cap by the bytes left then
    // lets a truncated file load with what it has instead of raising a read error.
    if (header.compression != kBiRgb && header.sizeImage != 0)
        pixelBytes = header.sizeImage;
    pixelBytes = std::min(pixelBytes, reader.Left());
    // Compressed bytes are read into a buffer of their own: the same bound.
    if (header.Compressed() && pixelBytes > kMaxPixelStorage)
        throw EOutOfMemory(messages::kOutOfMemory);

    std::shared_ptr<ImageData> image = header.Compressed() ? ReadRunLength(reader, header, pixelBytes, table)
                                                           : ReadUncompressed(reader, header, pixelBytes);
    image->colors = table.colors;
    image->colorCount = table.colorCount;
    // Can be true for an image without indexed pixels, such as a decoded run-length picture, which
    // keeps its file's table.
    image->hasPalette = table.colorCount > 0 || (!header.Compressed() && header.bitCount <= 8);
    return image;
}

}  // namespace korvanix
