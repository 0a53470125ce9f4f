// How a folder node's children follow a fresh listing of the folder, worked
// out on ranks alone: each old child is named by the rank its entry has in
// the fresh, ordered listing (or kGone when the listing no longer holds it).
// Children that stay in order keep their place and everything below them;
// a child out of order (renamed in place since the last listing) is taken
// out and put back where it belongs; entries with no child get a new node.
#pragma once

#include <cstddef>
#include <vector>

namespace korvanix {

inline constexpr int kGone = -1;

struct TChildUpdate {
    // Old children that leave, by their index, ascending.
    std::vector<int> removed;
    // Old children taken out and put back in their sorted place, ascending.
    std::vector<int> moved;
    // The new children in order, one per fresh entry: the old child's index
    // that shows it (staying or moved), or kGone for a new node.
    std::vector<int> order;
};

// rankOfChild: for each old child in its present order, its entry's rank in
// the fresh listing, or kGone. A rank given twice keeps the first child.
TChildUpdate PlanChildUpdate(const std::vector<int>& rankOfChild, std::size_t freshCount);

}  // namespace korvanix
