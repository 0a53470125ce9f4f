/*
 * Plans how old children become a fresh list: which go, which move, and which old index fills each
 * place; a place left kGone has none.
 */
#include "ui/tree/ChildUpdate.h"

namespace korvanix {

TChildUpdate PlanChildUpdate(const std::vector<int>& rankOfChild, std::size_t freshCount) {
    TChildUpdate update;
    update.order.assign(freshCount, kGone);
    int highestRank = -1;
    for (std::size_t i = 0; i < rankOfChild.size(); ++i) {
        const int rank = rankOfChild[i];
        const int index = static_cast<int>(i);
        if (rank < 0 || static_cast<std::size_t>(rank) >= freshCount || update.order[std::size_t(rank)] != kGone) {
            update.removed.push_back(index);
            continue;
        }
        update.order[std::size_t(rank)] = index;
        // Ranks 2, 0, 1 leave child 0 in place and move children 1 and 2.
        if (rank < highestRank)
            update.moved.push_back(index);
        else
            highestRank = rank;
    }
    return update;
}

}  // namespace korvanix
