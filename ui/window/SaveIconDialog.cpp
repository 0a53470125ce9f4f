#include "SaveIconDialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringList>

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
}

SaveAnswer SaveIconDialog::Execute() {
    selectFile(proposedName_);
    SaveAnswer answer;
    answer.confirmed = exec() == QDialog::Accepted;
    if (!answer.confirmed)
        return answer;
    const QStringList files = selectedFiles();
    answer.fileName = files.isEmpty() ? QString() : files.first();
    if (!answer.fileName.isEmpty())
        proposedName_ = answer.fileName;
    return answer;
}

void SaveIconDialog::done(int result) {
    for (const QCompleter* completer : findChildren<QCompleter*>())
        if (QAbstractItemView* list = completer->popup(); list != nullptr && list->isVisible())
            list->hide();
    QFileDialog::done(result);
}

}  // namespace korvanix
