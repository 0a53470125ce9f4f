// The pictures embedded in the program: the image list whose images the
// Convert and Save buttons wear, the Clear All glyph and the window icon.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QVector>

namespace korvanix {

inline constexpr int kGlyphSize = 32;

// A stored 32 x 32 bitmap as a glyph: its bottom-left colour is transparent,
// by the same rule the icon conversion applies.
QImage GlyphFromBitmapResource(const QString& resourcePath);

QVector<QImage> LoadImageList1();  // five images, indices 0 to 4
QImage LoadClearAllGlyph();
QIcon LoadWindowIcon();  // 128, 64, 48, 32, 24 and 16 pixels

}  // namespace korvanix
