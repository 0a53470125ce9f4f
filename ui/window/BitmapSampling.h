// Turns the pixels a loaded picture holds for its drawing into an image of a
// given size by whole-pixel sampling: rows and columns are repeated or
// dropped, colours are never blended. At the size the picture was read for,
// the image is the picture sampled as the conversion's stretch samples it.
#pragma once

#include <QImage>
#include <QSize>

#include "convert/sampling/SampledPicture.h"

namespace korvanix {

// An opaque image of the given size; a null image when the size or the
// picture's drawing is empty.
QImage SampleDrawing(const SampledPicture& picture, QSize size);

}  // namespace korvanix
