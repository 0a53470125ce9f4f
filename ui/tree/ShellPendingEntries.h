// The entries of a large first listing still to be shown, in order, packed:
// their names' bytes one after another with where each ends, and which are
// folders. A million entries take about a quarter of the room they take as
// entries; what is taken is handed back as entries again, a batch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/tree/ShellDirectory.h"

namespace korvanix {

class TPendingEntries {
public:
    explicit TPendingEntries(const std::vector<TShellEntry>& entries);

    bool Empty() const { return next_ == ends_.size(); }
    // The next `count` entries (fewer at the end).
    std::vector<TShellEntry> Take(std::size_t count);

private:
    std::string names_;
    std::vector<std::size_t> ends_;
    std::vector<bool> folders_;
    // The few entries that carry more than a name (the desktop's own), by
    // their place.
    std::vector<std::pair<std::size_t, TShellEntry>> labelled_;
    std::size_t next_ = 0;
};

}  // namespace korvanix
