#include "convert/icon/SampledConversion.h"

#include "convert/icon/IconConversion.h"
#include "convert/sampling/SampledPicture.h"

namespace korvanix {

TIcon CreateIconFromBitmapSource(ByteSource& source, int iconWidth, int iconHeight) {
    const SampledPicture picture = ReadSampledPicture(source, {PixelSize{iconWidth, iconHeight}});
    TBitmap standIn = picture.StandIn(iconWidth, iconHeight);
    return CreateIconFromBitmap(standIn, iconWidth, iconHeight);
}

TIcon CreateIconFromBitmapFile(const std::string& path, int iconWidth, int iconHeight) {
    FileSource source(path);
    TIcon icon = CreateIconFromBitmapSource(source, iconWidth, iconHeight);
    // Runs before the icon is handed out, so an exception here yields none.
    source.ConfirmUnchanged();
    return icon;
}

}  // namespace korvanix
