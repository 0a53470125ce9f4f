// Copy and paste of file tree entries through the clipboard. Pasting copies
// each copied entry into a folder through the file layer
// (fileio/EntryCopy.h), which never overwrites: a taken name gives way to
// "name (copy).ext", then "name (copy 2).ext", and so on.
#pragma once

#include <QString>
#include <QStringList>

namespace korvanix {

// Puts the entries on the clipboard as files to copy.
void CopyToClipboard(const QStringList& paths);

// The local files and folders the clipboard holds, if any.
QStringList PathsOnClipboard();

// A name for a copy of `name` that no entry of the folder has yet.
QString FreeCopyName(const QString& folder, const QString& name);

// Copies a file or a whole folder into the folder under a free name; raises
// the first failure once all it could copy is copied (fileio's CopyInto).
void CopyInto(const QString& source, const QString& folder);

}  // namespace korvanix
