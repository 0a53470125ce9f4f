#include "ShellDirectory.h"

#include "ShellFolder.h"
#include "failure/Failure.h"
#include "ui/common/FileNames.h"

namespace korvanix {

std::optional<std::vector<TShellEntry>> ReadVisibleEntries(const QString& folder) {
    std::vector<FolderEntry> read;
    try {
        read = ListVisibleEntries(FileNameByteString(folder));
    } catch (const Exception&) {
        return std::nullopt;  // a folder that cannot be read shows no children
    }
    std::vector<TShellEntry> entries;
    entries.reserve(read.size());
    for (const FolderEntry& entry : read)
        entries.push_back({FileNameFromByteString(entry.name), entry.isFolder, false, {}, {}, {}});
    return entries;
}

std::optional<std::vector<TShellEntry>> ReadVisibleEntriesProbed(const QString& folder) {
    std::optional<std::vector<TShellEntry>> entries = ReadVisibleEntries(folder);
    if (entries)
        for (TShellEntry& entry : *entries)
            if (entry.isFolder) {
                const TFolderProbe probe = ProbeFolder(JoinPath(folder, entry.name));
                entry.hasEntries = probe.hasEntries;
                entry.id = probe.id;
            }
    return entries;
}

bool HasVisibleEntry(const QString& folder) {
    return ProbeFolder(folder).hasEntries;
}

TFolderProbe ProbeFolder(const QString& folder) {
    const EntryProbe probe = ProbeEntry(FileNameByteString(folder));
    return {probe.hasEntries, probe.isFolder ? probe.id : TFolderId()};
}

TFolderId FolderIdOf(const QString& folder) {
    return FolderIdentity(FileNameByteString(folder));
}

bool EntryExists(const QString& path) {
    return EntryExists(FileNameByteString(path));
}

}  // namespace korvanix
