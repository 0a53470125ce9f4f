#include "convert/sampling/SampledConversion.h"

#include <optional>

#include "convert/image/Bitmap.h"
#include "convert/bitmap/BitmapReader.h"
#include "convert/icon/IconConversion.h"
#include "convert/sampling/StandInPicture.h"

namespace korvanix {

TIcon CreateIconFromBitmapSource(ByteSource& source, int iconWidth, int iconHeight) {
    const std::optional<PixelLayout> layout = ReadPixelLayout(source);
    // A source without a layout still goes through the usual conversion, so CreateIconFromBitmap
    // alone decides what an empty picture gives.
    if (!layout) {
        TBitmap empty;
        return CreateIconFromBitmap(empty, iconWidth, iconHeight);
    }
    const StandInPicture standIn = layout->runLengthBits != 0 ? SampleRunLength(source, *layout, iconWidth, iconHeight)
                                   : layout->image->bitCount == 1
                                       ? FoldOneBitRows(source, *layout, iconWidth, iconHeight)
                                       : SampleUncompressed(source, *layout, iconWidth, iconHeight);
    TBitmap picture = TBitmap::FromImage(standIn.image);
    // The whole picture's own bottom-left pixel is the key, not the stand-in's.
    if (!picture.IsMonochrome())
        picture.SetTransparentColor(standIn.transparentColor);
    return CreateIconFromBitmap(picture, iconWidth, iconHeight);
}

TIcon CreateIconFromBitmapFile(const std::string& path, int iconWidth, int iconHeight) {
    FileSource source(path);
    TIcon icon = CreateIconFromBitmapSource(source, iconWidth, iconHeight);
    // Comes after the last read, so that the check covers all the bytes that the icon was made
    // from.
    source.ConfirmUnchanged();
    return icon;
}

}  // namespace korvanix
