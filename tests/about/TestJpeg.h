// JPEG pictures made for the tests with libjpeg's encoder.
#pragma once

#include <QByteArray>
#include <QImage>

namespace korvanix::test {

enum class JpegKind { Colour, Grey, Cmyk };

// Encodes the picture as a baseline JPEG of the given kind.
QByteArray EncodeJpeg(const QImage& picture, JpegKind kind = JpegKind::Colour);

// A picture of one colour.
QImage Filled(int width, int height, QColor colour);

// The JPEG with its frame header claiming another size.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height);

}  // namespace korvanix::test
