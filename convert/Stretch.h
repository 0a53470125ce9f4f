// Scaling one image onto a rectangle of another, by the two stretch modes
// the conversion uses.
#pragma once

#include "Canvas.h"
#include "ImageData.h"

namespace korvanix {

// Each destination pixel (x, y) of rect takes source pixel
// ((2x+1)*sw div 2W, (2y+1)*sh div 2H): whole pixels, never blended.
// Only the sampled source pixels are read.
void StretchColorOnColor(const ImageData& source, ImageData& destination, const TRect& rect);

// As above along an axis that is enlarged (or kept); along an axis that is
// shrunk, destination pixel i combines by bitwise AND the colours of source
// pixels floor(i*s/D) up to, not including, max(floor((i+1)*s/D), floor(i*s/D)+1).
void StretchBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect);

}  // namespace korvanix
