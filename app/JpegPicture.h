// A JPEG picture decoded with libjpeg from bytes held in memory. A picture
// libjpeg cannot decode cleanly gives an empty result; decoding never ends the
// program.
#pragma once

#include <QByteArray>
#include <QImage>

namespace korvanix {

struct JpegPicture {
    QImage Image;        // 24-bit RGB; null for an empty picture
    int Components = 0;  // colour components stored in the file; 0 when empty

    bool Empty() const { return Image.isNull(); }
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }
};

// Largest picture accepted, so that a header cannot ask for a huge buffer.
inline constexpr int kMaxJpegSide = 8192;
inline constexpr long long kMaxJpegPixels = 16LL * 1024 * 1024;

// Decodes a greyscale or three-component colour JPEG. Anything else, a damaged
// or truncated stream (even one libjpeg would only warn about), or a picture
// larger than the limits above gives an empty picture.
JpegPicture DecodeJpeg(const QByteArray& bytes);

}  // namespace korvanix
