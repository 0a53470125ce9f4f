// The entries of the desktop, the top of the file tree's namespace: the home
// folder, the desktop folder (when it exists and is not the home folder), the
// file system's top "/" and each volume mounted under /media, /run/media or
// /mnt. Each is named by its absolute path.
#pragma once

#include <vector>

#include <QString>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellPackedEntries.h"

namespace korvanix {

struct TDesktopEntry {
    QString path;
    QString displayName;
    TDesktopEntryKind kind;
};

inline constexpr const char* kDesktopDisplayName = "Desktop";

std::vector<TDesktopEntry> DesktopEntries();

// The entries of a node's folder, not probed (each folder among them is
// probed on its own): the desktop's own entries for the empty path (in their
// fixed order), else the folder's visible entries, read in the reading
// process. What the tree reads for any node.
std::optional<TPackedEntries> ReadNodeEntries(const QString& folder);

// Mount points under /media, /run/media or /mnt in a mount table given in the
// format of /proc/self/mounts, in table order, without repeats.
std::vector<QString> RemovableMountPoints(const QByteArray& mountTable);

}  // namespace korvanix
