// Reading a folder of the local file system for the file tree, through the
// file layer (fileio/FolderEntries.h): its visible entries in one pass, and
// the cheap probe of one entry. Hidden entries are left out of both.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "fileio/FolderEntries.h"

namespace korvanix {

// What identifies a folder whatever path leads to it (a link, a second
// place in the tree): its device and inode.
using TFolderId = EntryIdentity;

// The desktop's own entries: what each stands for.
enum class TDesktopEntryKind { Home, DesktopFolder, FileSystemTop, Volume };

struct TShellEntry {
    std::string name;       // the bytes within a folder; for the desktop's entries, the absolute path
    bool isFolder = false;  // a directory, or a link to one
    // The desktop's own entries only: the name shown. An entry of a folder is
    // shown, ordered and filtered by its name's decoding, made when needed.
    QString label;
    std::optional<TDesktopEntryKind> desktopKind;
};

// What a folder's node needs to know before it is listed: whether it holds
// a visible entry (its children mark) and what identifies it.
struct TFolderProbe {
    bool hasEntries = false;
    TFolderId id;
};

// The folder's visible entries in the order the system returns them; none
// when the folder cannot be opened.
std::optional<std::vector<TShellEntry>> ReadVisibleEntries(const QString& folder);

// Whether the folder holds at least one visible entry of any kind (stopping
// at the first one; false when it cannot be opened), and its identity from
// the same opening.
TFolderProbe ProbeFolder(const QString& folder);

// The identity of the folder at the path, links followed; unknown when it
// cannot be had.
TFolderId FolderIdOf(const QString& folder);

// Whether an entry of this name exists; a link counts even when dangling.
bool EntryExists(const QString& path);

}  // namespace korvanix
