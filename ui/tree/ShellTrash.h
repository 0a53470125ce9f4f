// Moving an entry to the desktop's trash.
#pragma once

#include <optional>

#include <QString>

namespace korvanix {

// Moves the file or folder to the trash. Nothing when it moved; else why
// not: the system's reason, or an empty text when it gave none. Names that
// are not UTF-8 go to the home trash under their own bytes.
std::optional<QString> MoveToTrash(const QString& path);

}  // namespace korvanix
