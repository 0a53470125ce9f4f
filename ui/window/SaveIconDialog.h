// The save dialog SaveDialog1: title "Save Icon", one file type for "*.ico",
// ".ico" added to a name typed without an extension, "korvanix.ico" proposed
// the first time, no question before replacing a file. After a confirmed
// save it proposes the chosen full name the next time; a cancelled dialog
// leaves the proposed name as it was.
#pragma once

#include <QFileDialog>
#include <QString>

#include "ui/window/MainView.h"

namespace korvanix {

class SaveIconDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit SaveIconDialog(QWidget* parent = nullptr);

    SaveAnswer Execute();  // modal
    const QString& ProposedName() const { return proposedName_; }

protected:
    // The completion list of the name closes with the dialog: left open, it
    // would keep the keyboard after the dialog has gone.
    void done(int result) override;

private:
    // Within the free area of the screen it opens on, frame included, with
    // the list's columns in its width: names take what the others leave.
    void FitScreen();
    void FitColumns();

    QString proposedName_;
};

}  // namespace korvanix
