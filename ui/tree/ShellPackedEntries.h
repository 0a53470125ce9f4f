// A folder's entries packed: their names' bytes one after another with where
// each ends, and which are folders. A million entries take about a quarter of
// the room they take as TShellEntry, and go in a few allocations rather than
// a million, so that a large folder is read, sorted, filtered and let go of
// without holding each name on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/tree/ShellDirectory.h"

namespace korvanix {

class TPackedEntries {
public:
    TPackedEntries() = default;
    // So that a reader may answer with entries as they are.
    TPackedEntries(const std::vector<TShellEntry>& entries);  // NOLINT(google-explicit-constructor)

    void Reserve(std::size_t count, std::size_t nameBytes);
    void Add(std::string_view name, bool isFolder);
    void Add(const TShellEntry& entry);

    std::size_t Size() const { return ends_.size(); }
    bool Empty() const { return ends_.empty(); }
    std::string_view Name(std::size_t at) const;
    bool IsFolder(std::size_t at) const { return folders_[at]; }
    // The entry at the place, as it was given; the few that carry more than a
    // name (the desktop's own) with their label and kind.
    TShellEntry At(std::size_t at) const;
    // The entry carrying more than a name at the place, or none.
    const TShellEntry* Labelled(std::size_t at) const;
    std::vector<TShellEntry> Entries() const;

    // The entries in this order of their places.
    TPackedEntries Reordered(const std::vector<std::size_t>& order) const;
    // The `count` entries from place `first` on.
    TPackedEntries Range(std::size_t first, std::size_t count) const;
    // Keeps, in their order, those the test passes (given each entry's
    // place), moving them up in place.
    template <typename Keep>
    void KeepIf(Keep keep) {
        std::vector<bool> kept(Size());
        for (std::size_t at = 0; at < Size(); ++at)
            kept[at] = keep(at);
        Compact(kept);
    }

private:
    // Adds the entry at the place in `from`, its label and kind included.
    void AddFrom(const TPackedEntries& from, std::size_t at);
    void Compact(const std::vector<bool>& kept);

    std::string names_;
    std::vector<std::size_t> ends_;
    std::vector<bool> folders_;
    // The few entries that carry more than a name, by their place.
    std::vector<std::pair<std::size_t, TShellEntry>> labelled_;
};

}  // namespace korvanix
