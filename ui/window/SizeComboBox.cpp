/*
 * Turns an editable combo box into a list plus free text. Picks arrive through activated and edits
 * through textEdited, and both end in Changed; an edit first drops any selected item, so
 * currentIndex is -1 by the time Changed reports typed text.
 */
#include "ui/window/SizeComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace korvanix {

SizeComboBox::SizeComboBox(const QStringList& items, const QString& text, int itemHeight, QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setCompleter(nullptr);
    addItems(items);
    for (int i = 0; i < count(); ++i)
        setItemData(i, QSize(width(), itemHeight), Qt::SizeHintRole);
    // addItems into an empty box selects the first item; deselecting also clears the text, so
    // setEditText comes after.
    setCurrentIndex(-1);
    setEditText(text);
    lineEdit()->installEventFilter(this);  // Enter picks no item
    // Nor does leaving the box: the combo box would match the text to an item.
    QObject::disconnect(lineEdit(), SIGNAL(editingFinished()), this, nullptr);
    connect(this, &QComboBox::activated, this, &SizeComboBox::Changed);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SizeComboBox::TextEdited);
}

// Typed text selects no item: the list's selection goes, the text stays.
void SizeComboBox::TextEdited(const QString& text) {
    if (currentIndex() != -1) {
        QLineEdit* edit = lineEdit();
        const int cursor = edit->cursorPosition();
        const QSignalBlocker blocker(this);
        // Clears the edit field too, hence the text and cursor put back below; setText raises no
        // textEdited, so this does not run again.
        setCurrentIndex(-1);
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
    emit Changed();
}

bool SizeComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void SizeComboBox::showPopup() {
    QComboBox::showPopup();
    const int shown = findText(currentText(), Qt::MatchExactly);
    // Highlights the row in the list without changing currentIndex.
    if (currentIndex() == -1 && shown != -1)
        view()->setCurrentIndex(model()->index(shown, modelColumn()));
}

}  // namespace korvanix
