// Reading folders away from the window thread: what a reading hands back,
// and requests made while a folder is being read folded into one more.
#include <gtest/gtest.h>

#include <QObject>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellBackgroundListing.h"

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
        &context_, [this](const QString& folder, const TFolderId&, std::optional<std::vector<TShellEntry>> entries) {
            readings_.push_back({folder, std::move(entries)});
        }};
};

TEST_F(BackgroundListing, HandsBackTheVisibleEntriesWithTheFoldersProbed) {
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
            seen << QStringLiteral("%1 %2 %3")
                        .arg(QString::fromStdString(entry.name))
                        .arg(entry.isFolder)
                        .arg(entry.hasEntries);
        seen.sort();
        EXPECT_EQ(seen, (QStringList{"a.bmp 0 0", "empty 1 0", "full 1 1"}));
    }
    EXPECT_FALSE(listing_.IsReading(Root()));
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
        context.get(),
        [&](const QString&, const TFolderId&, std::optional<std::vector<TShellEntry>>) { ++handedBack; });
    listing->Request(Root());
    listing.reset();
    context.reset();
    listing_.Request(Root());  // a later reading, giving the first one time to end
    ASSERT_TRUE(WaitFor([&] { return readings_.size() == 1; }));
    EXPECT_EQ(handedBack, 0);
}

}  // namespace korvanix::test
