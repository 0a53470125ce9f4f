// The headless converter's way from a bitmap file to an icon. It reads only
// what the icon is made of: the sampled pixels of the sampled rows of an
// uncompressed colour picture, the run-length stream once keeping only the
// sampled pixels, and the rows of a one-bit picture once through the fold
// that shrinking it needs, holding a part of one row at a time. The icon is
// byte for byte the one that loading the whole bitmap (TBitmap) and
// CreateIconFromBitmap give, and every failure has the same text.
#pragma once

#include <string>

#include "convert/bitmap/ByteSource.h"
#include "convert/icon/Icon.h"

namespace korvanix {

// iconWidth and iconHeight are above 0.
TIcon CreateIconFromBitmapSource(ByteSource& source, int iconWidth, int iconHeight);
// The same from the file at path, which is open only while it is read.
TIcon CreateIconFromBitmapFile(const std::string& path, int iconWidth, int iconHeight);

}  // namespace korvanix
