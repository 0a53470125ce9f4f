// What a drop onto the main window names: one local file whose name ends in
// ".bmp", as a file manager hands it over (text/uri-list). Anything else (no
// file, several files, a folder, a remote address, another kind of file) is
// no bitmap to load.
#pragma once

#include <optional>

#include <QString>

class QMimeData;

namespace korvanix {

// The file's path, or nothing when the drop is to be refused.
std::optional<QString> DroppedBitmapPath(const QMimeData& data);

}  // namespace korvanix
