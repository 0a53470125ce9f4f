// One item of the file tree's namespace: the desktop, a folder or a file.
// Each tree node is one (TShellTreeNode derives from it); the filter is
// handed one made for a candidate. The item knows its parent item and its
// name within that parent as the exact bytes the folder listed (an absolute
// path for the desktop's own entries); it answers for its folder flag,
// display name and path. Its display name is the name's bytes decoded, made
// when asked for; only an item whose shown name differs from that decoding
// (the desktop, its entries, the top folder) keeps a text of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QString>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellEntryName.h"

namespace korvanix {

class TShellFolder {
public:
    enum class TKind : std::uint8_t { Desktop, Folder, File };
    // The kind of an entry read from a folder.
    static TKind KindOf(bool isFolder) { return isFolder ? TKind::Folder : TKind::File; }

    // parent may be null for the top node's item. For the desktop's entries
    // (parent is the desktop) name is the absolute path. The display name is
    // kept only where it is not the name's decoding.
    TShellFolder(TShellFolder* parent, std::string_view name, const QString& displayName, TKind kind);
    // An item shown by its name's decoding.
    TShellFolder(TShellFolder* parent, std::string_view name, TKind kind);
    ~TShellFolder();
    TShellFolder(const TShellFolder&) = delete;
    TShellFolder& operator=(const TShellFolder&) = delete;

    TShellFolder* Parent() const { return parent_; }
    TKind Kind() const { return kind_; }
    // The item's id within its parent: the name's bytes.
    std::string_view Name() const { return name_.View(); }

    // Folders (and the desktop) can be opened to list their children.
    bool IsFolder() const { return kind_ != TKind::File; }
    bool HasFolderObject() const { return IsFolder(); }
    // An entry of a real folder, which may be renamed, copied and moved to
    // the trash; the desktop and its own entries (home, "/", volumes) may not.
    bool IsEntryOfFolder() const;

    // The name shown in the tree and given to the filter.
    QString DisplayName() const;
    // The absolute path as bytes; empty for the desktop. Computed from the
    // parent chain, so renaming a folder renames the paths of everything
    // below it.
    std::string PathBytes() const;
    // The same path as the window carries it (ui/common/FileNames.h).
    QString PathName() const;

    // After a successful rename in place: the new name's bytes, shown by
    // their decoding.
    void Renamed(std::string_view newName);

    // What identifies the folder on disk, whichever path leads to it; all
    // nodes that show one folder share it. Unknown for files and the desktop.
    const TFolderId& FolderId() const;
    void SetFolderId(const TFolderId& id);

protected:
    // What few items carry: a shown name of their own, a folder's identity.
    // A derived item may keep more in a record derived from this one, put in
    // place of the item's own with what it held.
    struct TDetails {
        TDetails() = default;
        TDetails(const TDetails&) = default;
        TDetails& operator=(const TDetails&) = default;
        virtual ~TDetails() = default;
        QString label;
        bool labelled = false;
        TFolderId id;
    };
    TDetails* DetailsIfAny() const { return details_.get(); }
    void ReplaceDetails(std::unique_ptr<TDetails> details);

private:
    TDetails& Details();

    TShellFolder* parent_;
    TEntryName name_;
    std::unique_ptr<TDetails> details_;
    TKind kind_;
};

// Whether the path lies inside the folder (the folder itself does not).
bool IsPathBelow(const QString& path, const QString& folder);

}  // namespace korvanix
