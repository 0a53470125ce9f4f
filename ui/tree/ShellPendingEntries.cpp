#include "ui/tree/ShellPendingEntries.h"

#include <algorithm>

namespace korvanix {

std::vector<TShellEntry> TPendingEntries::Take(std::size_t count) {
    count = std::min(count, entries_.Size() - next_);
    std::vector<TShellEntry> taken;
    taken.reserve(count);
    for (const std::size_t end = next_ + count; next_ < end; ++next_)
        taken.push_back(entries_.At(next_));
    return taken;
}

}  // namespace korvanix
