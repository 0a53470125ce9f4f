// Reading folders away from the window thread: what a reading hands back,
// requests made while a folder is being read folded into one more, and the
// probe of each folder entry on its own.
#include <gtest/gtest.h>

#include <QHash>
#include <QObject>
#include <QTest>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellBackgroundListing.h"
#include "ui/tree/ShellEntryProbes.h"

namespace korvanix::test {

class BackgroundListing : public TreeTest {
protected:
    struct Reading {
        QString folder;
        std::optional<std::vector<TShellEntry>> entries;
    };
    QObject context_;
    std::vector<Reading> readings_;
    TBackgroundListing listing_{
        &context_, [this](const QString& folder, const TFolderId&, std::optional<TPackedEntries> entries) {
            readings_.push_back({folder, entries ? std::optional(entries->Entries()) : std::nullopt});
        }};
};

TEST_F(BackgroundListing, HandsBackTheVisibleEntries) {
    MakeFile(QStringLiteral("a.bmp"));
    MakeFile(QStringLiteral(".hidden.bmp"));
    MakeFolder(QStringLiteral("empty"));
    MakeFolder(QStringLiteral("full"));
    MakeFile(QStringLiteral("full/x.txt"));
    listing_.Request(Root());
    listing_.Request(PathOf(QStringLiteral("missing")));
    ASSERT_TRUE(WaitFor([&] { return readings_.size() == 2; }));

    for (const Reading& reading : readings_) {
        if (reading.folder != Root()) {
            EXPECT_EQ(reading.folder, PathOf(QStringLiteral("missing")));
            EXPECT_FALSE(reading.entries.has_value()) << "a folder that cannot be read";
            continue;
        }
        ASSERT_TRUE(reading.entries.has_value());
        QStringList seen;
        for (const TShellEntry& entry : *reading.entries)
            seen << QStringLiteral("%1 %2").arg(QString::fromStdString(entry.name)).arg(entry.isFolder);
        seen.sort();
        EXPECT_EQ(seen, (QStringList{"a.bmp 0", "empty 1", "full 1"}));
    }
    EXPECT_FALSE(listing_.IsReading(Root()));
}

// Each folder is probed on its own; what it answers goes to whatever asked
// for it, and nothing goes to what has gone meanwhile.
TEST_F(BackgroundListing, ProbesEachFolderForAVisibleEntryAndItsIdentity) {
    MakeFolder(QStringLiteral("empty"));
    MakeFolder(QStringLiteral("hiding"));
    MakeFile(QStringLiteral("hiding/.x.bmp"));
    MakeFolder(QStringLiteral("full"));
    MakeFile(QStringLiteral("full/x.txt"));
    QHash<QString, TFolderProbe> probed;
    TEntryProbes probes(&context_, [&](const std::shared_ptr<void>& ticket, const TFolderProbe& probe) {
        probed.insert(*static_cast<QString*>(ticket.get()), probe);
    });
    std::vector<std::shared_ptr<QString>> tickets;
    for (const char* name : {"empty", "hiding", "full", "missing", "dropped"}) {
        tickets.push_back(std::make_shared<QString>(QString::fromLatin1(name)));
        probes.Probe(PathOf(*tickets.back()), tickets.back());
    }
    tickets.pop_back();  // what asked for "dropped" goes before its answer can come
    ASSERT_TRUE(WaitFor([&] { return probed.size() == 4; }));
    QTest::qWait(50);

    EXPECT_FALSE(probed.contains(QStringLiteral("dropped")));
    EXPECT_FALSE(probed[QStringLiteral("empty")].hasEntries);
    EXPECT_FALSE(probed[QStringLiteral("hiding")].hasEntries) << "hidden entries do not count";
    EXPECT_TRUE(probed[QStringLiteral("full")].hasEntries);
    EXPECT_FALSE(probed[QStringLiteral("missing")].hasEntries);
    EXPECT_EQ(probed[QStringLiteral("full")].id, FolderIdOf(PathOf(QStringLiteral("full"))));
    EXPECT_TRUE(probed[QStringLiteral("full")].id.known);
    EXPECT_NE(probed[QStringLiteral("full")].id, probed[QStringLiteral("empty")].id);
    EXPECT_FALSE(probed[QStringLiteral("missing")].id.known);
}

TEST_F(BackgroundListing, RequestsWhileAFolderIsReadFoldIntoOneMoreReading) {
    for (int i = 0; i < 50; ++i)
        listing_.Request(Root());
    MakeFile(QStringLiteral("late.bmp"));
    ASSERT_TRUE(WaitFor([&] { return readings_.size() == 2 && !listing_.IsReading(Root()); }));
    ASSERT_TRUE(readings_.back().entries.has_value());
    ASSERT_EQ(readings_.back().entries->size(), 1u) << "the last reading sees the last change";
    EXPECT_EQ(readings_.back().entries->front().name, "late.bmp");
}

// What waits for a request sees a reading that started after it: one under
// way may have passed the folder before the change it waits for.
TEST_F(BackgroundListing, WhatWaitsForARequestFollowsAReadingStartedAfterIt) {
    std::vector<size_t> seenAfter;  // readings handed back when each waiting call ran
    listing_.Request(Root(), [&] { seenAfter.push_back(readings_.size()); });
    MakeFile(QStringLiteral("late.bmp"));
    listing_.Request(Root(), [&] { seenAfter.push_back(readings_.size()); });
    ASSERT_TRUE(WaitFor([&] { return seenAfter.size() == 2; }));
    EXPECT_EQ(seenAfter, (std::vector<size_t>{1, 2}));
    ASSERT_TRUE(readings_.back().entries.has_value());
    ASSERT_EQ(readings_.back().entries->size(), 1u);
    EXPECT_EQ(readings_.back().entries->front().name, "late.bmp");
}

TEST_F(BackgroundListing, AReadingThatEndsAfterItsOwnerIsDropped) {
    auto context = std::make_unique<QObject>();
    int handedBack = 0;
    auto listing = std::make_unique<TBackgroundListing>(
        context.get(), [&](const QString&, const TFolderId&, std::optional<TPackedEntries>) { ++handedBack; });
    listing->Request(Root());
    listing.reset();
    context.reset();
    listing_.Request(Root());  // a later reading, giving the first one time to end
    ASSERT_TRUE(WaitFor([&] { return readings_.size() == 1; }));
    EXPECT_EQ(handedBack, 0);
}

}  // namespace korvanix::test
