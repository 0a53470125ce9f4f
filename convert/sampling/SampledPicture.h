// A bitmap as far as it is looked at: its size and kind, its transparent
// colour, the stand-ins that the conversion stretches to each icon size it
// was read for, and the pixels that a drawing of the picture at one size
// samples. Reading it takes only those pixels from the file, so its cost
// follows what is shown and converted, not the picture's size.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "convert/bitmap/ByteSource.h"
#include "convert/image/Bitmap.h"
#include "convert/image/Color.h"
#include "convert/image/ImageData.h"
#include "convert/image/PixelSize.h"
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

// The size, in pixels, of the drawing of a picture of width x height; an
// empty size draws nothing.
using DrawnSizeFor = std::function<PixelSize(int width, int height)>;

class SampledPicture {
public:
    SampledPicture() = default;  // no pixels

    bool Empty() const { return width_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMonochrome() const { return monochrome_; }
    // As TBitmap's: white for a monochrome picture, else the bottom-left
    // pixel, with kPaletteRelativeFlag; kInvalidColor without pixels.
    TColor TransparentColor() const;

    // The picture that CreateIconFromBitmap turns into the same icon of
    // width x height as the whole bitmap: an empty one without pixels.
    // Raises std::out_of_range for a size the picture was not read for.
    TBitmap StandIn(int width, int height) const;

    // The drawing's pixels: drawn pixel (x, y) is the picture's pixel
    // (Sample(x, Width(), DrawnWidth()), Sample(y, Height(), DrawnHeight())).
    int DrawnWidth() const { return drawing_ ? drawing_->width : 0; }
    int DrawnHeight() const { return drawing_ ? drawing_->height : 0; }
    TColor DrawnPixel(int x, int y) const { return drawing_->Pixel(x, y); }

private:
    friend SampledPicture ReadSampledPicture(ByteSource&, const std::vector<PixelSize>&, const DrawnSizeFor&);

    int width_ = 0;
    int height_ = 0;
    bool monochrome_ = false;
    TColor bottomLeft_ = 0;  // with kPaletteRelativeFlag
    std::vector<PixelSize> sizes_;
    std::vector<StandInPicture> standIns_;
    std::shared_ptr<ImageData> drawing_;
};

// Reads the headers, then the pixels that the icons of iconSizes and the
// drawing that drawnSize gives (none when it is empty) take. An empty source
// gives a picture without pixels. Raises as TBitmap::LoadFromFile does for
// the same bytes. A stream is read once, in order, keeping only the sampled
// pixels; it gives no drawing of a one-bit picture.
SampledPicture ReadSampledPicture(ByteSource& source, const std::vector<PixelSize>& iconSizes,
                                  const DrawnSizeFor& drawnSize = nullptr);
// The same from the file at path, which is open only while it is read.
SampledPicture ReadSampledPictureFile(const std::string& path, const std::vector<PixelSize>& iconSizes,
                                      const DrawnSizeFor& drawnSize = nullptr);

}  // namespace korvanix
