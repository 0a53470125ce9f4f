// The status line's text: a label that a screen reader speaks on its own
// whenever the text changes, without being asked to read the status bar.
// It is exposed as a notification, and each new text is announced as the
// notification being shown.
#pragma once

#include <QLabel>
#include <QString>

namespace korvanix {

class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(const QString& text, QWidget* parent = nullptr);

    // Replaces the text and announces it.
    void SetText(const QString& text);
};

}  // namespace korvanix
