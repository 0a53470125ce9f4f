// The pictures embedded in the program: the image list whose images the
// Convert and Save buttons wear, the Clear All glyph and the window icon.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QVector>

namespace korvanix {

inline constexpr int kGlyphSize = 32;

// A stored square bitmap of the given size as a glyph: its bottom-left colour
// is transparent, by the same rule the icon conversion applies.
QImage GlyphFromBitmapResource(const QString& resourcePath, int size = kGlyphSize);

// Glyphs are 32 x 32 logical pixels; on a screen of higher density they are
// drawn at 64 x 64 device pixels (device pixel ratio 2).
QVector<QImage> LoadImageList1();  // five images, indices 0 to 4
QImage LoadClearAllGlyph();
QIcon LoadWindowIcon();  // 256, 128, 96, 64, 48, 32, 24 and 16 pixels

}  // namespace korvanix
