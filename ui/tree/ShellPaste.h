// Copy and paste of file tree entries through the clipboard. Pasting copies
// each copied entry into a folder and never overwrites: a taken name gives
// way to "name (copy).ext", then "name (copy 2).ext", and so on.
#pragma once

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

// Copies a file or a whole folder into the folder under a free name. False
// when the source is missing, when a folder would be copied into itself, or
// when a copy fails; what was copied of a folder until then stays. On
// failure `reason` (when given) says why: the system's text for the first
// error, or one of the refusals below.
bool CopyInto(const QString& source, const QString& folder, QString* reason = nullptr);

// Why pipes, devices and sockets are not copied, and why a folder is not
// copied into itself.
inline constexpr const char* kNotCopiedKind = "Only files, folders and links can be copied";
inline constexpr const char* kCopyIntoItself = "A folder cannot be copied into itself";

}  // namespace korvanix
