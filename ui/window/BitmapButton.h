// A push button that shows a glyph below its caption, 4 pixels apart, the
// two centred together in the button. Enter (main or keypad) presses it when
// it has the focus, as Space does.
#pragma once

#include <QImage>
#include <QPushButton>

namespace korvanix {

class BitmapButton : public QPushButton {
    Q_OBJECT
public:
    explicit BitmapButton(const QString& caption, QWidget* parent = nullptr);

    void SetGlyph(const QImage& glyph);  // a null image: no glyph
    const QImage& Glyph() const { return glyph_; }

    // Where the caption and the glyph go, for the button's current size.
    QRect CaptionRect() const;
    QRect GlyphRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int ContentTop() const;
    QSize GlyphSize() const;  // in logical pixels

    QImage glyph_;
};

}  // namespace korvanix
