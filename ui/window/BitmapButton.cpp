/*
 * Draws a push button with its caption above an optional image, the two centred as one block.
 * ContentTop fixes where that block starts, and CaptionRect and GlyphRect both build on it, so
 * painting keeps them aligned.
 */
#include "ui/window/BitmapButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace korvanix {

namespace {
constexpr int kGlyphGap = 4;
}

BitmapButton::BitmapButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

// A null image removes the glyph, and the caption is then centred alone.
void BitmapButton::SetGlyph(const QImage& glyph) {
    glyph_ = QImage();
    glyph_ = glyph;
    update();
}

void BitmapButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric pad carries KeypadModifier, so that one is masked out; with any other
    // modifier the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

int BitmapButton::ContentTop() const {
    const int glyphPart = glyph_.isNull() ? 0 : kGlyphGap + GlyphSize().height();
    // With height 60, a text height of 16 and a glyph 20 high, the block starts at (60 - 16 - 24)
    // / 2 = 10 and the glyph at 30, leaving 10 below.
    return (height() - fontMetrics().height() - glyphPart) / 2;
}

QRect BitmapButton::CaptionRect() const {
    return QRect(0, ContentTop(), width(), fontMetrics().height());
}

QRect BitmapButton::GlyphRect() const {
    if (glyph_.isNull())
        return {};
    const int top = ContentTop() + fontMetrics().height() + kGlyphGap;
    const QSize size = GlyphSize();
    return QRect((width() - size.width()) / 2, top, size.width(), size.height());
}

QSize BitmapButton::GlyphSize() const {
    // Layout is in logical units: an image 64 pixels wide with a device pixel ratio of 2 counts as
    // 32.
    return glyph_.deviceIndependentSize().toSize();
}

void BitmapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style gets no text or icon, so it paints only the button's body; the caption is drawn
    // below from text().
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // A pressed button shows its face one pixel down and to the right.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    style()->drawItemText(&painter, CaptionRect().translated(shift),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
    if (!glyph_.isNull())
        painter.drawImage(GlyphRect().topLeft() + shift, glyph_);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

}  // namespace korvanix
