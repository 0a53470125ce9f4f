// The size list: an editable drop-down list whose typed text is only text.
// Typing never completes, inserts or matches an item, and leaves no item
// selected; Enter and leaving the box pick nothing. Changed is raised for an
// item picked by mouse, keyboard or wheel and for every edit of the text;
// selecting an item from code raises nothing. Screen readers are told of
// every change of the text, which names the box for them.
#pragma once

#include <QComboBox>
#include <QStringList>

namespace korvanix {

class SizeComboBox : public QComboBox {
    Q_OBJECT
public:
    // Shows `text` with no item selected; each item `itemHeight` pixels high.
    SizeComboBox(const QStringList& items, const QString& text, int itemHeight, QWidget* parent = nullptr);

    // The drop-down opens with the item that the box shows highlighted, also
    // when that text was set without selecting the item.
    void showPopup() override;

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextEdited(const QString& text);
};

}  // namespace korvanix
