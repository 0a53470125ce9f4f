// The file tree's commands on an item, as its context menu offers them, and
// the texts their failures show: what failed, then why on a second line.
#pragma once

#include <QString>

namespace korvanix {

class TShellFolder;

enum class TShellCommand { Open, Copy, Paste, Rename, MoveToTrash };

// Whether the command applies to the item; the menu offers Paste enabled
// only while the clipboard also holds files.
bool CommandApplies(TShellCommand command, const TShellFolder& item);

// "<what>\n<reason>", or what alone when no reason is known.
QString FailureText(const QString& what, const QString& reason);

}  // namespace korvanix
