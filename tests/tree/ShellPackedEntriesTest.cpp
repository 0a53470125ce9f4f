// Packed entries filtered in place or put in another order keep each name
// with its kind, and the desktop's labelled entries with their label.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/tree/ShellPackedEntries.h"

namespace korvanix::test {

namespace {

// Names grow by five bytes per entry, from 6 for the first to 46 for the last, so a name cut at a
// wrong offset shows. Entries with even numbers are folders.
std::vector<TShellEntry> SomeEntries() {
    std::vector<TShellEntry> entries;
    for (int i = 0; i < 9; ++i)
        entries.push_back({"entry" + std::to_string(i) + std::string(std::size_t(i) * 5, 'x'), i % 2 == 0, {}, {}});
    entries[0].label = QStringLiteral("Home");
    entries[0].desktopKind = TDesktopEntryKind::Home;
    entries[5].label = QStringLiteral("Volume");
    entries[5].desktopKind = TDesktopEntryKind::Volume;
    // An empty name between two others takes no bytes, yet must keep its place and its kind.
    entries[7].name.clear();
    return entries;
}

// A wrong size ends this helper before the loop, which would otherwise read past the end of the
// shorter list.
void ExpectSame(const std::vector<TShellEntry>& got, const std::vector<TShellEntry>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].name) << i;
        EXPECT_EQ(got[i].isFolder, expected[i].isFolder) << i;
        EXPECT_EQ(got[i].label, expected[i].label) << i;
        EXPECT_EQ(got[i].desktopKind, expected[i].desktopKind) << i;
    }
}

}  // namespace

TEST(PackedEntries, KeepsThoseKeptInOrder) {
    const std::vector<TShellEntry> entries = SomeEntries();
    // Each set is in ascending order, because the expected list is built in the set's order and
    // filtering keeps the original one. The sets cover nothing kept, all kept, both ends, and
    // labelled entries with and without their neighbours.
    const std::vector<std::vector<std::size_t>> keptSets = {
        {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 5, 7}, {0, 8}, {3, 4, 6}, {5}};
    for (const std::vector<std::size_t>& keptSet : keptSets) {
        TPackedEntries packed(entries);
        // The position given to the condition is the one before filtering, however many entries
        // have been dropped by then.
        packed.KeepIf(
            [&keptSet](std::size_t at) { return std::find(keptSet.begin(), keptSet.end(), at) != keptSet.end(); });
        std::vector<TShellEntry> expected;
        for (const std::size_t at : keptSet)
            expected.push_back(entries[at]);
        ExpectSame(packed.Entries(), expected);
        // Labels are looked up by the new position: with {1, 2, 5, 7} kept, the entry labelled
        // Volume moves from 5 to 2 and must be found there.
        for (std::size_t at = 0; at < expected.size(); ++at)
            EXPECT_EQ(packed.Labelled(at) != nullptr, expected[at].desktopKind.has_value()) << at;
    }
}

TEST(PackedEntries, ReorderedTakesEachEntryToItsNewPlace) {
    const std::vector<TShellEntry> entries = SomeEntries();
    // Each value is the old position of the entry that goes to that place: entry 8 comes first,
    // and the labelled entries 5 and 0 move to places 1 and 3.
    const std::vector<std::size_t> order = {8, 5, 7, 0, 3, 1, 6, 2, 4};
    std::vector<TShellEntry> expected;
    for (const std::size_t at : order)
        expected.push_back(entries[at]);
    ExpectSame(TPackedEntries(entries).Reordered(order).Entries(), expected);
}

}  // namespace korvanix::test
