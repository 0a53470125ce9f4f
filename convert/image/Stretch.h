// Scaling one image onto a rectangle of another, by the two stretch modes
// the conversion uses.
#pragma once

#include <vector>

#include "convert/image/BitValueBlocks.h"
#include "convert/image/Canvas.h"
#include "convert/image/ImageData.h"

namespace korvanix {

// The source pixel that destination pixel i takes along an axis of
// sourceExtent pixels stretched to destinationExtent: the one under the
// destination pixel's centre, (2i+1)*s div 2D.
int Sample(int i, int sourceExtent, int destinationExtent);

// Sample for every destination pixel along the axis, in order.
std::vector<int> SampleIndices(int sourceExtent, int destinationExtent);

// For each destination pixel along one axis, the source pixels that
// BLACKONWHITE combines: the sample above where the axis is enlarged (or
// kept); where it is shrunk, floor(i*s/D) up to, not including,
// max(floor((i+1)*s/D), floor(i*s/D)+1).
std::vector<Span> BlackOnWhiteSpans(int sourceExtent, int destinationExtent);

// Each destination pixel (x, y) of rect takes source pixel
// ((2x+1)*sw div 2W, (2y+1)*sh div 2H): whole pixels, never blended.
// Only the sampled source pixels are read.
void StretchColorOnColor(const ImageData& source, ImageData& destination, const TRect& rect);

// Each destination pixel takes the bitwise AND of the colours of the source
// pixels that BlackOnWhiteSpans gives it along both axes.
void StretchBlackOnWhite(const ImageData& source, ImageData& destination, const TRect& rect);

}  // namespace korvanix
