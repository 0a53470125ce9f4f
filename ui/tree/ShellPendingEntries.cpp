/*
 * Hands out the entries batch by batch; the last batch is cut to what remains.
 */
#include "ui/tree/ShellPendingEntries.h"

#include <algorithm>

namespace korvanix {

TPackedEntries TPendingEntries::Take(std::size_t count) {
    count = std::min(count, entries_.Size() - next_);
    TPackedEntries taken = entries_.Range(next_, count);
    next_ += count;
    return taken;
}

}  // namespace korvanix
