/*
 * Runs Qt's own file dialog for an icon's name and remembers the last confirmed one. Execute
 * selects the proposed name through a SaveFolder, fits the dialog to the screen, waits for the
 * user and has the same SaveFolder translate the answer, so that object must outlive exec.
 */
#include "ui/window/SaveIconDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include "ui/common/WindowPlacement.h"
#include "ui/window/SaveFolder.h"

namespace korvanix {

SaveIconDialog::SaveIconDialog(QWidget* parent) : QFileDialog(parent), proposedName_(QStringLiteral("korvanix.ico")) {
    setObjectName(QStringLiteral("SaveDialog1"));
    setWindowTitle(QStringLiteral("Save Icon"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilter(QStringLiteral("Icon File *.ico (*.ico)"));
    setDefaultSuffix(QStringLiteral("ico"));
    // The same dialog everywhere, and it replaces an existing file without asking.
    // The file type is listed as "Icon File *.ico", without the pattern again.
    setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
               QFileDialog::HideNameFilterDetails);
    // The tree views it looks for belong to Qt's own dialog, which DontUseNativeDialog selects, so
    // it follows setOptions.
    FitColumns();
}

SaveAnswer SaveIconDialog::Execute() {
    const SaveFolder folder(proposedName_);  // held while the dialog runs
    selectFile(folder.DialogSelection());
    FitScreen();
    SaveAnswer answer;
    answer.confirmed = exec() == QDialog::Accepted;
    if (!answer.confirmed)
        return answer;
    const QStringList files = selectedFiles();
    answer.fileName = files.isEmpty() ? QString() : folder.Answer(files.first());
    // An empty answer is still returned as confirmed but leaves the proposal alone.
    if (!answer.fileName.isEmpty())
        proposedName_ = answer.fileName;
    return answer;
}

void SaveIconDialog::FitScreen() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(kFrameAllowance / 4, kFrameAllowance);
    // The first run takes the size hint; resize below sets WA_Resized, so later runs keep the last
    // size, cut to the room.
    const QSize wanted = (isVisible() || testAttribute(Qt::WA_Resized) ? size() : sizeHint()).boundedTo(room);
    // Lowered before resize, or a minimum of 700 would hold the height above a room of 600.
    setMinimumSize(minimumSizeHint().boundedTo(room));
    resize(wanted);
}

void SaveIconDialog::FitColumns() {
    for (QTreeView* list : findChildren<QTreeView*>()) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Comes after the call for all columns, which would otherwise undo it.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

void SaveIconDialog::done(int result) {
    for (const QCompleter* completer : findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list != nullptr && list->isVisible())
            list->hide();
    QFileDialog::done(result);
}

}  // namespace korvanix
