// The modal error box: the stop icon at the top left, the text word-wrapped to
// its right, one "OK" button centred below that is both the default (Enter)
// and the cancel button (Escape). Ctrl+C copies the box's content as text.
#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;

namespace korvanix {

class ErrorBox : public QDialog {
    Q_OBJECT

public:
    // The box is owned by owner (if any) and modal to the whole application.
    ErrorBox(const QString& title, const QString& text, QWidget* owner = nullptr);

    QString Text() const { return text_; }

    // The content as Ctrl+C copies it: 27-dash dividers around the title, the
    // text and the button captions ("&" removed, each followed by three
    // blanks), every line ending in CR LF.
    QString ClipboardText() const;

    // Shows the box centred on its owner's screen (or the primary screen) and
    // returns when it is closed.
    int Run();

    // Shows a box with this title and text owned by the active window, and
    // returns when it is closed. Survives its owner being destroyed meanwhile.
    static void ShowModal(const QString& title, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CentreOnScreen();
    void CopyToClipboard();

    QString text_;
};

// The program's own refusals: the text exactly as given, titled "Error".
void ShowErrorBox(const QString& text);

}  // namespace korvanix
