// The Windows bitmap (.bmp) reader behind TBitmap::LoadFromFile and
// TBitmap::LoadFromMemory.
#pragma once

#include <memory>

#include "ByteSource.h"
#include "ImageData.h"

namespace korvanix {

// Reads a whole bitmap from source. An empty source gives null (an image
// without pixels). Raises EReadError, EInvalidGraphic or EOutOfMemory with
// the catalogue's text when the bytes do not make a picture.
std::shared_ptr<ImageData> ReadBitmap(ByteSource& source);

}  // namespace korvanix
