#include "convert/sampling/SampledPicture.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "convert/bitmap/BitmapReader.h"
#include "convert/sampling/FoldOneBitRows.h"
#include "convert/sampling/SampleRunLength.h"
#include "convert/sampling/SampleUncompressed.h"

namespace korvanix {

namespace {

// Stand-ins for the sizes, made by the reading that suits the pixel data.
std::vector<StandInPicture> SampleSizes(ByteSource& source, const PixelLayout& layout,
                                        const std::vector<PixelSize>& sizes) {
    if (layout.runLengthBits != 0)
        return SampleRunLength(source, layout, sizes);
    // A one-bit picture comes here only for its drawing.
    return SampleUncompressed(source, layout, sizes);
}

}  // namespace

TColor SampledPicture::TransparentColor() const {
    if (Empty())
        return kInvalidColor;
    return monochrome_ ? (clWhite | kPaletteRelativeFlag) : bottomLeft_;
}

TBitmap SampledPicture::StandIn(int width, int height) const {
    if (Empty())
        return TBitmap();
    const auto found = std::find(sizes_.begin(), sizes_.end(), PixelSize{width, height});
    if (found == sizes_.end())
        throw std::out_of_range("the picture was not read for " + std::to_string(width) + " x " +
                                std::to_string(height));
    const std::shared_ptr<ImageData>& image = standIns_[std::size_t(found - sizes_.begin())].image;
    // The whole picture's own bottom-left pixel is the key, not the stand-in's.
    return TBitmap::FromImage(image, image->bitCount == 1 ? clDefault : bottomLeft_);
}

SampledPicture ReadSampledPicture(ByteSource& source, const std::vector<PixelSize>& iconSizes,
                                  const DrawnSizeFor& drawnSize) {
    SampledPicture picture;
    const std::optional<PixelLayout> layout = ReadPixelLayout(source);
    if (!layout)
        return picture;
    const ImageFormat& format = layout->format;
    const bool monochrome = layout->runLengthBits == 0 && format.bitCount == 1;

    // The drawing samples pixels even of a one-bit picture; the stand-ins
    // of sampled pixels give the bottom-left one too.
    std::vector<PixelSize> sampled = monochrome ? std::vector<PixelSize>() : iconSizes;
    const PixelSize drawn = drawnSize ? drawnSize(format.width, format.height) : PixelSize{};
    const bool draws = drawn.width > 0 && drawn.height > 0;
    // A stream is read once: the drawing of a one-bit picture and its fold
    // would read it twice.
    if (draws && monochrome && !source.Size())
        throw std::logic_error("a one-bit picture read from a stream has no drawing");
    if (draws)
        sampled.push_back(drawn);
    else if (!monochrome && sampled.empty())
        sampled.push_back(PixelSize{1, 1});
    std::vector<StandInPicture> standIns;
    if (!sampled.empty())
        standIns = SampleSizes(source, *layout, sampled);
    if (!standIns.empty())
        picture.bottomLeft_ = standIns.back().transparentColor;
    if (draws)
        picture.drawing_ = standIns.back().image;
    if (monochrome)
        standIns = FoldOneBitRows(source, *layout, iconSizes);
    else
        standIns.resize(iconSizes.size());

    picture.width_ = format.width;
    picture.height_ = format.height;
    picture.monochrome_ = monochrome;
    picture.sizes_ = iconSizes;
    picture.standIns_ = std::move(standIns);
    return picture;
}

SampledPicture ReadSampledPictureFile(const std::string& path, const std::vector<PixelSize>& iconSizes,
                                      const DrawnSizeFor& drawnSize) {
    FileSource source(path);
    SampledPicture picture = ReadSampledPicture(source, iconSizes, drawnSize);
    source.ConfirmUnchanged();
    return picture;
}

}  // namespace korvanix
