// One item of the file tree's namespace: the desktop, a folder or a file.
// Each tree node owns one; the item knows its parent item, its id within that
// parent (a file name, or an absolute path for the desktop's own entries) and
// answers for its folder flag, display name and parsing name (its path).
#pragma once

#include <QString>

#include "ShellDirectory.h"

namespace korvanix {

class TShellFolder {
public:
    enum class TKind { Desktop, Folder, File };
    // The kind of an entry read from a folder.
    static TKind KindOf(bool isFolder) { return isFolder ? TKind::Folder : TKind::File; }

    // parent may be null for the top node's item. For the desktop's entries
    // (parent is the desktop) relativeId is the absolute path.
    TShellFolder(TShellFolder* parent, QString relativeId, QString displayName, TKind kind);

    TShellFolder* Parent() const { return parent_; }
    TKind Kind() const { return kind_; }
    const QString& RelativeID() const { return relativeId_; }

    // Folders (and the desktop) can be opened to list their children.
    bool IsFolder() const { return kind_ != TKind::File; }
    bool HasFolderObject() const { return IsFolder(); }
    // An entry of a real folder, which may be renamed, copied and moved to
    // the trash; the desktop and its own entries (home, "/", volumes) may not.
    bool IsEntryOfFolder() const;

    // The name shown in the tree and given to the filter.
    const QString& DisplayName() const { return displayName_; }
    // The absolute path; empty for the desktop. Computed from the parent
    // chain, so renaming a folder renames the paths of everything below it.
    QString PathName() const;

    // After a successful rename in place: the new id and display name.
    void Renamed(const QString& newName);

    // What identifies the folder on disk, whichever path leads to it; all
    // nodes that show one folder share it. Unknown for files and the desktop.
    const TFolderId& FolderId() const { return folderId_; }
    void SetFolderId(const TFolderId& id) { folderId_ = id; }

private:
    TShellFolder* parent_;
    QString relativeId_;
    QString displayName_;
    TKind kind_;
    TFolderId folderId_;
};

// Joins a folder path and an entry name without doubling the slash of "/".
QString JoinPath(const QString& folder, const QString& name);

// The last component of a path: "b.bmp" for "/a/b.bmp", "/" for "/".
QString EntryNameOf(const QString& path);

// Whether the path lies inside the folder (the folder itself does not).
bool IsPathBelow(const QString& path, const QString& folder);

}  // namespace korvanix
