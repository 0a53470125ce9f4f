// One item of the file tree's namespace: the desktop, a folder or a file.
// Each tree node owns one; the item knows its parent item, its name within
// that parent as the exact bytes the folder listed (an absolute path for the
// desktop's own entries) and that name decoded once, as text for display and
// the filter; it answers for its folder flag, display name and path.
#pragma once

#include <string>

#include <QString>

#include "ui/tree/ShellDirectory.h"

namespace korvanix {

class TShellFolder {
public:
    enum class TKind { Desktop, Folder, File };
    // The kind of an entry read from a folder.
    static TKind KindOf(bool isFolder) { return isFolder ? TKind::Folder : TKind::File; }

    // parent may be null for the top node's item. For the desktop's entries
    // (parent is the desktop) name is the absolute path.
    TShellFolder(TShellFolder* parent, std::string name, QString displayName, TKind kind);

    TShellFolder* Parent() const { return parent_; }
    TKind Kind() const { return kind_; }
    // The item's id within its parent: the name's bytes.
    const std::string& Name() const { return name_; }

    // Folders (and the desktop) can be opened to list their children.
    bool IsFolder() const { return kind_ != TKind::File; }
    bool HasFolderObject() const { return IsFolder(); }
    // An entry of a real folder, which may be renamed, copied and moved to
    // the trash; the desktop and its own entries (home, "/", volumes) may not.
    bool IsEntryOfFolder() const;

    // The name shown in the tree and given to the filter.
    const QString& DisplayName() const { return displayName_; }
    // The absolute path as bytes; empty for the desktop. Computed from the
    // parent chain, so renaming a folder renames the paths of everything
    // below it.
    std::string PathBytes() const;
    // The same path as the window carries it (ui/common/FileNames.h).
    QString PathName() const;

    // After a successful rename in place: the new name's bytes.
    void Renamed(std::string newName);

    // What identifies the folder on disk, whichever path leads to it; all
    // nodes that show one folder share it. Unknown for files and the desktop.
    const TFolderId& FolderId() const { return folderId_; }
    void SetFolderId(const TFolderId& id) { folderId_ = id; }

private:
    TShellFolder* parent_;
    std::string name_;
    QString displayName_;
    TKind kind_;
    TFolderId folderId_;
};

// Whether the path lies inside the folder (the folder itself does not).
bool IsPathBelow(const QString& path, const QString& folder);

}  // namespace korvanix
