// Copy and paste of file tree entries through the clipboard. Pasting copies
// each copied entry into a folder and never overwrites: a taken name gives
// way to "name (copy).ext", then "name (copy 2).ext", and so on.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace korvanix {

// Puts the entries on the clipboard as files to copy.
void CopyToClipboard(const QStringList& paths);

// The local files and folders the clipboard holds, if any.
QStringList PathsOnClipboard();

// A name for a copy of `name` that no entry of the folder has yet: the name
// itself when free, else with " (copy)" or " (copy N)" before its extension.
QString FreeCopyName(const QString& folder, const QString& name);

// Copies a file or a whole folder into the folder under a free name. Nothing
// when all was copied; else why not: the system's text for the first error
// (a missing source among them), or messages::kNotCopiedKind for a pipe,
// device or socket, or kCopyIntoItself for a folder copied into itself. A folder's
// other entries are still copied after one fails, and what was copied stays.
std::optional<QString> CopyInto(const QString& source, const QString& folder);

}  // namespace korvanix
