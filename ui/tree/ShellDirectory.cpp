/*
 * Turns the tree's text paths into the byte paths of the file layer and that layer's results into
 * the tree's types; a listing that raises becomes an empty optional.
 */
#include "ui/tree/ShellDirectory.h"

#include "failure/Failure.h"
#include "fileio/EntryPaths.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

std::optional<std::vector<TShellEntry>> ReadVisibleEntries(const std::string& folder) {
    std::vector<FolderEntry> read;
    try {
        read = ListVisibleEntries(folder);
    } catch (const Exception&) {
        return std::nullopt;  // a folder that cannot be read shows no children
    }
    std::vector<TShellEntry> entries;
    entries.reserve(read.size());
    // Names are moved out, so `read` must not be used after this loop.
    for (FolderEntry& entry : read)
        entries.push_back({std::move(entry.name), entry.isFolder, {}, {}});
    return entries;
}

}  // namespace

std::optional<std::vector<TShellEntry>> ReadVisibleEntries(const QString& folder) {
    return ReadVisibleEntries(FileNameByteString(folder));
}

TFolderProbe ProbeFolder(const QString& folder) {
    const EntryProbe probe = ProbeEntry(FileNameByteString(folder));
    return {probe.hasEntries, probe.isFolder ? probe.id : TFolderId()};
}

TFolderId FolderIdOf(const QString& folder) {
    return FolderIdentity(FileNameByteString(folder));
}

bool EntryExists(const QString& path) {
    // The byte string selects the file layer's overload; passing the QString on would call this
    // function again.
    return EntryExists(FileNameByteString(path));
}

}  // namespace korvanix
