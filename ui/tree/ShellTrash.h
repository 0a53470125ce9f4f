// Moving an entry to the desktop's trash.
#pragma once

#include <QString>

namespace korvanix {

// Moves the file or folder to the trash; false when the system refuses, with
// the system's reason in `reason` when one is asked for and known. Names that
// are not UTF-8 go to the home trash under their own bytes.
bool MoveToTrash(const QString& path, QString* reason = nullptr);

}  // namespace korvanix
