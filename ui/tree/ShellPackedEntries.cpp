/*
 * Holds the entries as one run of name bytes, an array of running end offsets and a folder flag
 * for each, with a sparse side list for entries that carry a label or desktop kind. The adding
 * methods append to all of these together, so a place means the same entry in each. Reordered and
 * Range build new packs through AddFrom, while Compact rewrites this one in place after KeepIf has
 * run its test. The side list must stay sorted by place, since Labelled searches it by halving.
 */
#include "ui/tree/ShellPackedEntries.h"

#include <algorithm>
#include <cstring>

namespace korvanix {

TPackedEntries::TPackedEntries(const std::vector<TShellEntry>& entries) {
    std::size_t bytes = 0;
    for (const TShellEntry& entry : entries)
        bytes += entry.name.size();
    Reserve(entries.size(), bytes);
    for (const TShellEntry& entry : entries)
        Add(entry);
}

void TPackedEntries::Reserve(std::size_t count, std::size_t nameBytes) {
    names_.reserve(nameBytes);
    ends_.reserve(count);
    folders_.reserve(count);
}

void TPackedEntries::Add(std::string_view name, bool isFolder) {
    names_ += name;
    ends_.push_back(names_.size());
    folders_.push_back(isFolder);
}

// The side list is keyed by Size() before the name goes in, which is the place the entry is about
// to get. Places therefore only grow, and the list stays sorted without a sort.
void TPackedEntries::Add(const TShellEntry& entry) {
    if (!entry.label.isEmpty() || entry.desktopKind)
        labelled_.emplace_back(Size(), entry);
    Add(entry.name, entry.isFolder);
}

std::string_view TPackedEntries::Name(std::size_t at) const {
    // With the names "a" and "bcd", names_ is "abcd" and ends_ is {1, 4}: place 1 starts at 1 and
    // is 3 bytes long. The view points into names_, so a later Add may leave it dangling.
    const std::size_t start = at == 0 ? 0 : ends_[at - 1];
    return std::string_view(names_).substr(start, ends_[at] - start);
}

const TShellEntry* TPackedEntries::Labelled(std::size_t at) const {
    if (labelled_.empty())
        return nullptr;
    const auto found = std::lower_bound(labelled_.begin(), labelled_.end(), at,
                                        [](const auto& known, std::size_t sought) { return known.first < sought; });
    return found != labelled_.end() && found->first == at ? &found->second : nullptr;
}

TShellEntry TPackedEntries::At(std::size_t at) const {
    if (const TShellEntry* labelled = Labelled(at))
        return *labelled;
    return {std::string(Name(at)), IsFolder(at), {}, {}};
}

std::vector<TShellEntry> TPackedEntries::Entries() const {
    std::vector<TShellEntry> entries;
    entries.reserve(Size());
    for (std::size_t at = 0; at < Size(); ++at)
        entries.push_back(At(at));
    return entries;
}

void TPackedEntries::AddFrom(const TPackedEntries& from, std::size_t at) {
    if (const TShellEntry* labelled = from.Labelled(at))
        Add(*labelled);
    else
        Add(from.Name(at), from.IsFolder(at));
}

TPackedEntries TPackedEntries::Reordered(const std::vector<std::size_t>& order) const {
    TPackedEntries reordered;
    reordered.Reserve(order.size(), names_.size());
    for (const std::size_t at : order)
        reordered.AddFrom(*this, at);
    return reordered;
}

TPackedEntries TPackedEntries::Range(std::size_t first, std::size_t count) const {
    TPackedEntries range;
    if (count == 0)
        return range;
    // The places up to first + count must exist; nothing here checks them.
    const std::size_t start = first == 0 ? 0 : ends_[first - 1];
    range.Reserve(count, ends_[first + count - 1] - start);
    for (std::size_t at = first; at < first + count; ++at)
        range.AddFrom(*this, at);
    return range;
}

// Each kept name moves up to where the last kept one ends: it never lands
// past where it was.
void TPackedEntries::Compact(const std::vector<bool>& kept) {
    std::size_t count = 0;
    std::size_t end = 0;
    std::size_t start = 0;
    auto labelled = labelled_.begin();
    auto labelledKept = labelled_.begin();
    for (std::size_t at = 0; at < Size(); ++at) {
        // Read before ends_[count] is written below, as count may equal at. Keeping the first and
        // third of "a", "bcd", "ef" moves "ef" from offset 4 to 1 and leaves "aef" with ends {1,
        // 3}.
        const std::size_t stop = ends_[at];
        const std::size_t length = stop - start;
        const bool isLabelled = labelled != labelled_.end() && labelled->first == at;
        if (kept[at]) {
            // The two ranges may overlap when little was dropped before this name, hence memmove.
            std::memmove(names_.data() + end, names_.data() + start, length);
            end += length;
            ends_[count] = end;
            folders_[count] = bool(folders_[at]);
            if (isLabelled) {
                // Skips moving an element onto itself, which could empty its strings.
                if (labelledKept != labelled)
                    *labelledKept = std::move(*labelled);
                labelledKept->first = count;
                ++labelledKept;
            }
            ++count;
        }
        if (isLabelled)
            ++labelled;
        start = stop;
    }
    names_.resize(end);
    ends_.resize(count);
    folders_.resize(count);
    labelled_.erase(labelledKept, labelled_.end());
}

}  // namespace korvanix
