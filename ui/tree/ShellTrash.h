// Moving an entry to the desktop's trash.
#pragma once

#include <QString>

namespace korvanix {

// Moves the file or folder to the trash; false when the system refuses.
// Names that are not UTF-8 go to the home trash under their own bytes.
bool MoveToTrash(const QString& path);

}  // namespace korvanix
