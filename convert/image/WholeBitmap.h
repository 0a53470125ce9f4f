// The whole picture of a bitmap file in memory: what TBitmap::LoadFromFile
// and LoadFromMemory make. It now serves the stored pictures and the tests,
// where it is the reference that the sampled readings of the converter and
// the window are compared with; it takes every bitmap they take.
#pragma once

#include <memory>

#include "convert/bitmap/ByteSource.h"
#include "convert/image/ImageData.h"

namespace korvanix {

// Reads a whole bitmap from source. An empty source gives null (an image
// without pixels). Raises EReadError, EInvalidGraphic or EOutOfMemory with
// the catalogue's text when the bytes do not make a picture. Storage follows
// the bytes the source holds, not the picture's claimed size: uncompressed
// pixels take the bytes there are, run-length pictures the stretches their
// codes reach.
std::shared_ptr<ImageData> ReadWholeBitmap(ByteSource& source);

}  // namespace korvanix
