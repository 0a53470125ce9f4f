// Node icons of the file tree, from the desktop's icon theme through Qt, made
// once per kind of item and shared by every node: listing thousands of
// entries touches no icon file.
#pragma once

#include <cstdint>

#include <QIcon>

namespace korvanix {

enum class TShellIconKind : std::uint8_t { Desktop, Home, DesktopFolder, FileSystemTop, Volume, Folder, Bitmap, File };

// Folder kinds carry their open-state picture for the selected node.
const QIcon& ShellIcon(TShellIconKind kind);

// The kind for a file by its name: a picture for bitmaps, else a plain file.
TShellIconKind FileIconKind(const QString& name);
// The kind for an entry of a folder: a folder, else by FileIconKind.
TShellIconKind EntryIconKind(bool isFolder, const QString& name);

}  // namespace korvanix
