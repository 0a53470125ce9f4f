// Copy and paste of file tree entries through the clipboard, as the
// desktop's file managers exchange them: file URLs that hold each name's
// exact bytes.
#pragma once

#include <string>
#include <vector>

#include <QStringList>

namespace korvanix {

// Puts the entries on the clipboard as files to copy.
void CopyToClipboard(const QStringList& paths);

// The local files and folders the clipboard holds, if any, as bytes.
std::vector<std::string> PathsOnClipboard();

}  // namespace korvanix
