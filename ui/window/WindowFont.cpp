/*
 * Picks a font family first, then sets size, weight and slant over whatever either choice brought.
 */
#include "ui/window/WindowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace korvanix {

namespace {
constexpr int kPointSize = 8;
}

QFont WindowFont() {
    QFont font;
    // QFont accepts the name of a missing family and silently substitutes another, so the list is
    // checked first.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        font = QFont(QStringLiteral("Tahoma"));
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(kPointSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

}  // namespace korvanix
