// A folder's entries as the file tree sees them, names as the exact bytes
// that readdir gave. Hidden entries (a name starting with ".", or listed in
// the folder's ".hidden" file) are left out.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace korvanix {

// What identifies a file whatever path leads to it (a link, a second place
// in the tree): its device and inode.
struct EntryIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool known = false;
    bool operator==(const EntryIdentity&) const = default;
};

struct FolderEntry {
    std::string name;       // the entry's bytes within its folder
    bool isFolder = false;  // a directory, or a link to one
    EntryIdentity id;       // known where the listing had to look at the entry anyway
};

// What is known of one entry without listing its siblings.
struct EntryProbe {
    bool isFolder = false;    // a directory, or a link to one
    bool hasEntries = false;  // a folder holding at least one visible entry
    EntryIdentity id;         // links followed; unknown when it cannot be had
};

// The folder's visible entries in the order the system returns them. Raises
// EOSError when the folder cannot be opened or read.
std::vector<FolderEntry> ListVisibleEntries(const std::string& folder);

// Looks at the one entry at the path: what it is and, for a folder, whether
// it holds a visible entry, reading no further than the first one. A probe
// that fails answers no entries; it never raises.
EntryProbe ProbeEntry(const std::string& path);

// The identity of whatever the path names, links followed; unknown when
// there is nothing to look at.
EntryIdentity PathIdentity(const std::string& path);

// The identity of the folder at the path, links followed; unknown when the
// path names no folder.
EntryIdentity FolderIdentity(const std::string& path);

// Whether the path names a folder, links followed.
bool IsFolderPath(const std::string& path);

// Whether an entry of this name exists; a link counts even when dangling.
bool EntryExists(const std::string& path);

// The names listed one per line in the folder's ".hidden" file.
std::unordered_set<std::string> HiddenNames(const std::string& folder);

}  // namespace korvanix
