// The entries of a large first listing still to be shown, in order, packed
// (ShellPackedEntries.h); what is taken is handed back packed, a batch at a
// time.
#pragma once

#include <cstddef>
#include <utility>

#include "ui/tree/ShellPackedEntries.h"

namespace korvanix {

class TPendingEntries {
public:
    explicit TPendingEntries(TPackedEntries entries) : entries_(std::move(entries)) {}

    bool Empty() const { return next_ == entries_.Size(); }
    // The next `count` entries (fewer at the end).
    TPackedEntries Take(std::size_t count);

private:
    TPackedEntries entries_;
    std::size_t next_ = 0;
};

}  // namespace korvanix
