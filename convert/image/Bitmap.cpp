/*
 * Keeps a picture as a shared pointer to its pixels, or as a bare pending size while it has none.
 * Loading, and sizing to a non-empty area, build a complete new ImageData and only then install it
 * through Replace, so a failure on the way leaves the old picture in place. Pixel writes pass
 * through OwnPixels first, which swaps in a private copy where one is needed.
 */
#include "convert/image/Bitmap.h"

#include <algorithm>

#include "convert/bitmap/ByteSource.h"
#include "convert/image/Canvas.h"
#include "convert/image/ImageData.h"
#include "convert/image/WholeBitmap.h"

namespace korvanix {

TBitmap::TBitmap() = default;

TBitmap::CanvasSlot::CanvasSlot() = default;
// Leaves canvas null: a TCanvas holds a reference to its owner, so a copied one would draw on the
// other image.
TBitmap::CanvasSlot::CanvasSlot(const CanvasSlot&) {}
TBitmap::CanvasSlot::~CanvasSlot() = default;

TBitmap::~TBitmap() = default;

TBitmap TBitmap::CreateMonochrome(int width, int height) {
    TBitmap image;
    // Must precede the sizes: SetWidth(16) only records a pending width, and SetHeight(8) then
    // allocates, choosing the one-bit format by this flag.
    image.monochrome_ = true;
    image.SetWidth(width);
    image.SetHeight(height);
    return image;
}

TBitmap TBitmap::FromImage(std::shared_ptr<ImageData> image, TColor transparentColor) {
    TBitmap bitmap;
    bitmap.Replace(std::move(image));
    // Assigned directly, because SetTransparentColor would call OwnPixels and copy pixels that the
    // caller still shares.
    bitmap.transparentColor_ = transparentColor;
    return bitmap;
}

void TBitmap::Replace(std::shared_ptr<ImageData> image) {
    image_ = std::move(image);
    pendingWidth_ = 0;
    pendingHeight_ = 0;
}

void TBitmap::LoadFromFile(const std::string& path) {
    std::shared_ptr<ImageData> image;
    {
        FileSource source(path);
        image = ReadWholeBitmap(source);
        source.ConfirmUnchanged();
    }
    Replace(std::move(image));
}

void TBitmap::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    MemorySource source(data, size);
    Replace(ReadWholeBitmap(source));
}

int TBitmap::Width() const {
    return image_ ? image_->width : pendingWidth_;
}

int TBitmap::Height() const {
    return image_ ? image_->height : pendingHeight_;
}

int TBitmap::BitsPerPixel() const {
    return image_ ? image_->bitCount : 0;
}

int TBitmap::Planes() const {
    return image_ ? 1 : 0;
}

bool TBitmap::Empty() const {
    return !image_;
}

bool TBitmap::IsMonochrome() const {
    return Planes() == 1 && BitsPerPixel() == 1;
}

void TBitmap::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return;
    // A zero side drops the pixels but keeps both numbers: a 10 x 5 image given width 0 remembers
    // height 5, and a later width of 4 makes a fresh 4 x 5 image.
    if (width == 0 || height == 0) {
        image_.reset();
        pendingWidth_ = width;
        pendingHeight_ = height;
        return;
    }
    // The format follows monochrome_, not the present pixels: with the flag off, a loaded 8-bit
    // picture becomes a 32-bit one.
    std::shared_ptr<ImageData> resized =
        monochrome_ ? NewMonochromeImage(width, height) : NewDisplayImage(width, height);
    // An image that already had pixels keeps those that still fit.
    if (image_) {
        const int w = std::min(width, image_->width), h = std::min(height, image_->height);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                resized->StoreRaw(x, y, resized->Encode(image_->Pixel(x, y)));
    }
    Replace(std::move(resized));
}

void TBitmap::SetWidth(int width) {
    Resize(width, Height());
}

void TBitmap::SetHeight(int height) {
    Resize(Width(), height);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
    if (!image_ || !image_->Contains(x, y))
        return;
    // The mask drops flag bits, so 0x02FFFFFF is stored as plain white.
    const TColor resolved = ResolveColor(color) & 0x00FFFFFF;
    OwnPixels();
    image_->StoreRaw(x, y, image_->Encode(resolved));
}

void TBitmap::ReplaceColor(TColor from, TColor to) {
    if (!image_)
        return;
    // A display-format pixel holds the colour's blue, green and red bytes
    // below an unused one: compared as stored, without taking each colour apart.
    const bool asStored = image_->InDisplayFormat() && image_->HoldsEverything();
    if (asStored && (from & 0xFF000000) != 0)
        return;  // no pixel has that colour
    const std::uint32_t stored = ColorToPixel32(from);
    // The first match can make SetPixel replace image_ with a clone, so the row is fetched anew
    // for each pixel.
    for (int y = 0; y < image_->height; ++y)
        for (int x = 0; x < image_->width; ++x)
            if (asStored ? (ReadPacked(image_->Row(y), x, 32) & 0x00FFFFFF) == stored : image_->Pixel(x, y) == from)
                SetPixel(x, y, to);
}

TColor TBitmap::TransparentColor() const {
    if (transparentColor_ != clDefault)
        return ResolveColor(transparentColor_) | kPaletteRelativeFlag;
    if (IsMonochrome())
        return clWhite | kPaletteRelativeFlag;
    return Pixel(0, Height() - 1) | kPaletteRelativeFlag;
}

void TBitmap::SetTransparentColor(TColor color) {
    if (color == transparentColor_)
        return;
    transparentColor_ = color;
    OwnPixels();
}

TCanvas& TBitmap::Canvas() {
    if (!canvas_.canvas)
        canvas_.canvas = std::make_unique<TCanvas>(*this);
    return *canvas_.canvas;
}

// The pointer is borrowed: a resize, a load or a write that first copies the pixels can free what
// it points to.
const ImageData* TBitmap::Data() const {
    return image_.get();
}

// Has to run before a row pointer is taken for writing, since image_ may change here; other
// holders keep the old pixels.
void TBitmap::OwnPixels() {
    // Pixels that are shared, or not all held in the image's own format, are
    // copied out in full before a write.
    if (image_ && (image_.use_count() > 1 || !image_->HoldsEverything()))
        image_ = image_->Clone();
}

bool IsMonochrome(const TBitmap& image) {
    return image.IsMonochrome();
}

}  // namespace korvanix
