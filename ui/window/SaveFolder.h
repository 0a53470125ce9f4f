// Where the save dialog opens for a proposed name, and what its answer
// stands for. The dialog takes folders by name as text; a folder whose name
// is not UTF-8 has no such name, so it is handed to the dialog as the path
// of a descriptor held open on it while the dialog runs ("/proc/self/fd/N"),
// and a name chosen there is turned back into the same name under the
// folder's own bytes. Other folders go to the dialog unchanged.
#pragma once

#include <QString>

#include "fileio/FileDescriptor.h"

namespace korvanix {

class SaveFolder {
public:
    // The folder of proposedName, or the current folder for a bare name.
    explicit SaveFolder(const QString& proposedName);

    // What the dialog selects: a full name for a folder it can be given by
    // name (or a bare one, in the dialog's own folder), else a name under
    // the descriptor's path.
    QString DialogSelection() const;
    // The name the dialog's answer stands for, as bytes kept in a QString
    // (see FileNames.h).
    QString Answer(const QString& chosen) const;

private:
    QString proposed_;
    QString folder_;   // the folder's name when it is not UTF-8, else empty
    QString name_;     // the proposed name within it
    QString standIn_;  // the descriptor's path while the folder is held
    FileDescriptor held_;
};

}  // namespace korvanix
