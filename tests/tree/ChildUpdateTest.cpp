// How a folder node's children follow a fresh listing, on ranks alone.
#include <gtest/gtest.h>

#include "ui/tree/ChildUpdate.h"

namespace korvanix::test {
namespace {

// The numbers in removed, moved and order are positions among the old children, not ranks. order
// has one entry for each fresh position, with kGone where a new node is needed.
struct TCase {
    const char* name;
    std::vector<int> rankOfChild;  // old children, by their rank in the fresh listing
    std::size_t freshCount;
    std::vector<int> removed;
    std::vector<int> moved;
    std::vector<int> order;
};

TEST(ChildUpdate, PlansRemovalsMovesAndNewNodes) {
    // For ranks {2, 0, 1}, fresh position 0 is taken by old child 1, then come 2 and 0, so order
    // is {1, 2, 0}. Children 1 and 2 count as moved because their ranks are below that of child 0
    // before them; for {1, 2, 0} only child 2 does.
    const TCase cases[] = {
        {"nothing changed", {0, 1, 2}, 3, {}, {}, {0, 1, 2}},
        {"an entry added in the middle", {0, 2}, 3, {}, {}, {0, kGone, 1}},
        {"entries added at both ends", {1}, 3, {}, {}, {kGone, 0, kGone}},
        {"an entry gone", {0, kGone, 1}, 2, {1}, {}, {0, 2}},
        {"everything gone", {kGone, kGone}, 0, {0, 1}, {}, {}},
        {"a first listing", {}, 2, {}, {}, {kGone, kGone}},
        {"a node renamed in place, out of order", {2, 0, 1}, 3, {}, {1, 2}, {1, 2, 0}},
        {"a node renamed to sort first", {1, 2, 0}, 3, {}, {2}, {2, 0, 1}},
        {"gone and added together", {0, kGone, 2}, 3, {1}, {}, {0, kGone, 2}},
        {"a rank given twice keeps the first node", {0, 0, 1}, 2, {1}, {}, {0, 2}},
        {"a rank beyond the listing is gone", {0, 5}, 1, {1}, {}, {0}},
    };
    for (const TCase& c : cases) {
        const TChildUpdate update = PlanChildUpdate(c.rankOfChild, c.freshCount);
        EXPECT_EQ(update.removed, c.removed) << c.name;
        EXPECT_EQ(update.moved, c.moved) << c.name;
        EXPECT_EQ(update.order, c.order) << c.name;
    }
}

}  // namespace
}  // namespace korvanix::test
