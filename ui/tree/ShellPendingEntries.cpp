#include "ui/tree/ShellPendingEntries.h"

#include <algorithm>

namespace korvanix {

TPendingEntries::TPendingEntries(const std::vector<TShellEntry>& entries) {
    std::size_t bytes = 0;
    for (const TShellEntry& entry : entries)
        bytes += entry.name.size();
    names_.reserve(bytes);
    ends_.reserve(entries.size());
    folders_.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TShellEntry& entry = entries[i];
        names_ += entry.name;
        ends_.push_back(names_.size());
        folders_.push_back(entry.isFolder);
        if (!entry.label.isEmpty() || entry.desktopKind)
            labelled_.emplace_back(i, entry);
    }
}

std::vector<TShellEntry> TPendingEntries::Take(std::size_t count) {
    count = std::min(count, ends_.size() - next_);
    std::vector<TShellEntry> taken;
    taken.reserve(count);
    auto labelled = std::lower_bound(labelled_.begin(), labelled_.end(), next_,
                                     [](const auto& known, std::size_t at) { return known.first < at; });
    for (const std::size_t end = next_ + count; next_ < end; ++next_) {
        if (labelled != labelled_.end() && labelled->first == next_) {
            taken.push_back(labelled->second);
            ++labelled;
            continue;
        }
        const std::size_t start = next_ == 0 ? 0 : ends_[next_ - 1];
        taken.push_back({names_.substr(start, ends_[next_] - start), folders_[next_], {}, {}});
    }
    return taken;
}

}  // namespace korvanix
