// TShellCommands: what the file tree's commands do to an item (Open, Copy,
// Paste, Rename, Move to Trash). Each returns the text to show the user when
// it fails, or nothing when it succeeded or does not apply to the item; the
// view decides what its nodes show afterwards.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace korvanix {

class TShellFolder;

class TShellCommands {
public:
    using TResult = std::optional<QString>;

    // Starts the item's default application in the item's folder.
    static TResult Open(const TShellFolder& item);
    // Puts an entry of a folder on the clipboard as a file to copy.
    static TResult Copy(const TShellFolder& item);
    // Whether the clipboard holds entries that can be pasted into the item.
    static bool CanPasteInto(const TShellFolder& item);
    // Copies each source into the folder under a free name; "Paste of %s
    // failed" for what could not be copied. Blocks on the file system, so the
    // view runs it away from the window thread.
    static TResult Paste(const QStringList& sources, const QString& folder);
    // Renames an entry of a folder in place, and the item with it; "Rename to
    // %s failed" when the name is refused. A name left as it was shown is no
    // new name.
    static TResult Rename(TShellFolder& item, const QString& typedName);
    // Moves an entry of a folder to the trash; "Move of %s to Trash failed"
    // when the system refuses.
    static TResult MoveToTrash(const TShellFolder& item);
};

}  // namespace korvanix
