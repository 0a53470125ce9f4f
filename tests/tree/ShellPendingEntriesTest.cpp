// A large listing waiting to be shown hands its entries back as they came,
// batch by batch, labelled ones included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/tree/ShellPendingEntries.h"

namespace korvanix::test {

TEST(PendingEntries, HandsBackEveryEntryInOrderByBatches) {
    std::vector<TShellEntry> entries;
    for (int i = 0; i < 10; ++i)
        entries.push_back({"entry" + std::to_string(i) + std::string(i * 7, 'x'), i % 3 == 0, {}, {}});
    entries[4].label = QStringLiteral("Home");
    entries[4].desktopKind = TDesktopEntryKind::Home;
    entries.push_back({"", false, {}, {}});  // the last one empty

    TPendingEntries pending(entries);
    std::vector<TShellEntry> back;
    for (const std::size_t batch : {std::size_t(3), std::size_t(0), std::size_t(4), std::size_t(100)}) {
        ASSERT_FALSE(pending.Empty());
        for (TShellEntry& entry : pending.Take(batch).Entries())
            back.push_back(std::move(entry));
    }
    EXPECT_TRUE(pending.Empty());
    EXPECT_TRUE(pending.Take(5).Empty());

    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].name, entries[i].name) << i;
        EXPECT_EQ(back[i].isFolder, entries[i].isFolder) << i;
        EXPECT_EQ(back[i].label, entries[i].label) << i;
        EXPECT_EQ(back[i].desktopKind, entries[i].desktopKind) << i;
    }
}

}  // namespace korvanix::test
