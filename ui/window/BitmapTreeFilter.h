// The program's two rules for the file tree: which children it lists
// (folders, and items whose display name ends in ".bmp") and what a change
// of the selection hands over (the path of a selected item that is not a
// folder). The main window binds them as ShellTreeView1AddFolder and
// ShellTreeView1Change.
#pragma once

#include <optional>

#include <QString>

namespace korvanix {

class TShellFolder;
class TShellTreeView;

inline constexpr const char* kBitmapFilterPattern = "*.bmp";

// The extension of a name: from its last full stop to the end, the full stop
// included, when no backslash or colon comes after that full stop; otherwise
// empty.
QString ExtensionOf(const QString& name);

// Whether an item passes a filter pattern: always for "*.*" and for folders,
// else when the extensions of the pattern and the display name are equal
// without regard to the case of the ASCII letters.
bool PassesFilterPattern(const QString& pattern, bool isFolder, const QString& displayName);

// OnAddFolder handler: keeps folders and items named "*.bmp".
void AddFolderIfBitmapOrFolder(TShellTreeView* sender, TShellFolder* folder, bool& canAdd);

// OnChange rule: the tree's path when its selected item is not a folder;
// nothing when no item is selected or it is a folder. Looks at the tree's
// selected item, not at the node the event names.
std::optional<QString> SelectedNonFolderPath(const TShellTreeView& tree);

}  // namespace korvanix
