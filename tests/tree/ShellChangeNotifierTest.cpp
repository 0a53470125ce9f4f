// The folder watch on its own: what it reports, and that stopping it never
// waits on its worker, leaves no thread or descriptor behind and delivers
// nothing afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ui/tree/ShellChangeNotifier.h"

namespace korvanix::test {

namespace {

// QDir::System is needed here: the links in /proc/self/fd that lead to pipes or sockets have no
// real file behind them, and QDir leaves such entries out without it.
int CountEntries(const char* folder) {
    return QDir(QString::fromLatin1(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}
// Listing the folder opens a descriptor of its own, which is counted too. As that happens in both
// of two compared calls, compare counts with each other and not with a fixed number.
int OpenDescriptors() {
    return CountEntries("/proc/self/fd");
}
int Threads() {
    return CountEntries("/proc/self/task");
}

// Waits without handling any event, so a handed-over report stays queued.
bool WaitWithoutEvents(const std::function<bool()>& condition) {
    // The steady clock keeps the limit at five seconds even if the system time is set meanwhile.
    // The condition is tried before the deadline, so one that already holds succeeds at once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Yielding, unlike QTest::qWait, runs no event loop. A report posted to this thread
        // therefore cannot be delivered during the wait.
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

// Tests hold the notifier in a local variable, so it is destroyed before the fixture's members,
// which its callback writes to.
class Notifier : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString PathOf(const QString& name) const { return dir.path() + u'/' + name; }
    // A failed open ends only this helper and marks the test failed; the calling test runs on. The
    // file is closed on return. Opening an existing name truncates it and creates no entry, so a
    // test that expects a report needs a new name.
    void MakeFile(const QString& name) {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::unique_ptr<TShellChangeNotifier> MakeNotifier() {
        return std::make_unique<TShellChangeNotifier>(&context, [this](const QStringList& names) {
            // The names and the count are updated before onReport runs, so a hook that asks for
            // handoffs == 1 is running inside the first handoff.
            reported << names;
            ++handoffs;
            if (onReport)
                onReport();
        });
    }

    QTemporaryDir dir;
    QObject context;
    // Names from all handoffs end up in one flat list. A handoff may carry several names, so the
    // size of this list says nothing about the number of handoffs.
    QStringList reported;
    int handoffs = 0;
    std::function<void()> onReport;
};

// The three files and the folder exist before the watch starts, so their own creation cannot
// account for a report. Whatever is reported comes from the steps after Watch.
TEST_F(Notifier, ReportsEntriesCreatedDeletedAndRenamedButNotWritesOrAttributes) {
    MakeFile(QStringLiteral("kept.txt"));
    MakeFile(QStringLiteral("gone.txt"));
    MakeFile(QStringLiteral("old.txt"));
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("sub"))));
    auto notifier = MakeNotifier();
    ASSERT_TRUE(notifier->Watch(dir.path()));

    {
        // The inner scope closes the file, which flushes the written bytes, before the attributes
        // are changed and the later entries are made.
        QFile kept(PathOf(QStringLiteral("kept.txt")));
        ASSERT_TRUE(kept.open(QIODevice::Append));
        kept.write("written");
    }
    ASSERT_EQ(chmod(QFile::encodeName(PathOf(QStringLiteral("kept.txt"))).constData(), 0600), 0);
    ASSERT_EQ(utime(QFile::encodeName(PathOf(QStringLiteral("kept.txt"))).constData(), nullptr), 0);
    // A file made inside sub also changes sub's own modification time. Neither may be reported:
    // the watch covers the entries of its folder, not those of folders below it.
    MakeFile(QStringLiteral("sub/inner.txt"));
    // Reports come in order: once these have arrived, any for the writes would have too.
    MakeFile(QStringLiteral("new.txt"));
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("gone.txt"))));
    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("old.txt")), PathOf(QStringLiteral("renamed.txt"))));
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("newdir"))));

    // A rename counts as two names, the one that went and the one that came, so both old.txt and
    // renamed.txt are expected.
    const QStringList expected{"new.txt", "gone.txt", "old.txt", "renamed.txt", "newdir"};
    // qWaitFor handles events while it waits, which is what lets reports posted to this thread
    // arrive.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(expected.begin(), expected.end(),
                               [&](const QString& n) { return reported.contains(n); });
        },
        5000))
        << reported.join(u',').toStdString();
    EXPECT_FALSE(reported.contains(QStringLiteral("kept.txt")));
    EXPECT_FALSE(reported.contains(QStringLiteral("inner.txt")));
    EXPECT_FALSE(reported.contains(QStringLiteral("sub")));
}

// The rebuild a report starts selects a node anew, which may replace the
// very watch whose worker is waiting for that rebuild.
TEST_F(Notifier, ReplacingTheWatchFromItsOwnHandoffDoesNotWait) {
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("next"))));
    auto notifier = MakeNotifier();
    // The hook stays set, so the report of next/second calls Watch again, this time for the folder
    // already watched. That must not lose the report or start another round.
    onReport = [&] { ASSERT_TRUE(notifier->Watch(PathOf(QStringLiteral("next")))); };
    ASSERT_TRUE(notifier->Watch(dir.path()));
    MakeFile(QStringLiteral("first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handoffs == 1; }, 5000));
    // The new folder is in force as soon as the handoff has returned, before anything has happened
    // in it.
    EXPECT_EQ(notifier->Folder(), PathOf(QStringLiteral("next")));
    MakeFile(QStringLiteral("next/second"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.contains(QStringLiteral("second")); }, 5000));
}

// A rebuild selects the folder it has just read again. Watching it anew
// would miss what changed between the read and the new watch; the watch
// already on it is kept, and reports what came meanwhile.
TEST_F(Notifier, WatchingTheWatchedFolderAgainKeepsItsReports) {
    // Counted before the notifier exists, so the final count of one more means that the second
    // Watch added no worker beside the first.
    const int threads = Threads();
    auto notifier = MakeNotifier();
    onReport = [&] {
        // Only the first handoff creates the file and watches again; the handoff that brings
        // "meanwhile" does nothing more.
        if (handoffs == 1) {
            // The file is made before Watch is called, so a watch started by that call would not
            // see it. Only the one already running can report it.
            MakeFile(QStringLiteral("meanwhile"));
            ASSERT_TRUE(notifier->Watch(dir.path()));
        }
    };
    ASSERT_TRUE(notifier->Watch(dir.path()));
    MakeFile(QStringLiteral("first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.contains(QStringLiteral("meanwhile")); }, 5000))
        << reported.join(u',').toStdString();
    EXPECT_EQ(Threads(), threads + 1) << "one worker";
}

// The path is the same but the folder on disk is another one, so comparing paths is not enough to
// decide that a watch can be kept. No events are handled between the removal and the second Watch,
// so the notifier gets no delivered report to learn of it from.
TEST_F(Notifier, AFolderReplacedUnderTheSameNameIsWatchedAnew) {
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("sub"))));
    auto notifier = MakeNotifier();
    ASSERT_TRUE(notifier->Watch(PathOf(QStringLiteral("sub"))));
    ASSERT_TRUE(QDir(PathOf(QStringLiteral("sub"))).removeRecursively());
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("sub"))));
    ASSERT_TRUE(notifier->Watch(PathOf(QStringLiteral("sub"))));
    MakeFile(QStringLiteral("sub/inside"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.contains(QStringLiteral("inside")); }, 5000));
}

TEST_F(Notifier, AReportHandedOverBeforeTheStopIsNotDelivered) {
    auto notifier = MakeNotifier();
    ASSERT_TRUE(notifier->Watch(dir.path()));
    MakeFile(QStringLiteral("late"));
    // The handed-over count rises when the worker posts its report, not when the report is
    // handled. At this point one is queued and handoffs is still 0.
    ASSERT_TRUE(WaitWithoutEvents([&] { return notifier->ReportsHandedOver() == 1; }));
    notifier->Stop();  // the worker waits for the user-interface thread, which is here
    EXPECT_FALSE(notifier->IsWatching());
    // Delivers what is still queued for this thread. A report that outlived Stop would run the
    // callback here and raise handoffs.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(handoffs, 0);
}

TEST_F(Notifier, LeavesNoThreadOrDescriptorBehind) {
    ASSERT_TRUE(QDir().mkdir(PathOf(QStringLiteral("sub"))));
    // Both counts are taken after sub is made and before the first notifier, so they are the level
    // that five rounds must come back to. A leak of one per round would show as five.
    const int descriptors = OpenDescriptors();
    const int threads = Threads();
    for (int round = 0; round < 5; ++round) {
        auto notifier = MakeNotifier();
        ASSERT_TRUE(notifier->Watch(PathOf(QStringLiteral("sub"))));
        // Two watches per round put both ways of ending one to the test: being replaced, and being
        // destroyed with its notifier.
        ASSERT_TRUE(notifier->Watch(dir.path())) << "a new watch replaces the old one";
        // Each round needs a name of its own, pending0 to pending4: opening the same file again
        // would create no entry, and the wait below would run out.
        MakeFile(QStringLiteral("pending%1").arg(round));
        ASSERT_TRUE(WaitWithoutEvents([&] { return notifier->ReportsHandedOver() == 1; }));
        notifier.reset();  // destroyed with a report waiting to be handled
        QCoreApplication::sendPostedEvents();
    }
    // The counts are compared without another wait, so workers and descriptors must be gone by
    // now, not at some later time.
    EXPECT_EQ(handoffs, 0);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(Threads(), threads);
}

TEST_F(Notifier, WatchesNothingButAnExistingFolder) {
    MakeFile(QStringLiteral("file.bmp"));
    const int descriptors = OpenDescriptors();
    const int threads = Threads();
    auto notifier = MakeNotifier();
    // One notifier takes all three targets, a plain file, a missing path and an empty string, so a
    // refusal must also leave it fit for the next call. The counts below show that no refusal left
    // a worker or a descriptor.
    for (const QString& target : {PathOf(QStringLiteral("file.bmp")), PathOf(QStringLiteral("missing")), QString()}) {
        EXPECT_FALSE(notifier->Watch(target)) << target.toStdString();
        EXPECT_FALSE(notifier->IsWatching());
    }
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_EQ(Threads(), threads);
}

}  // namespace korvanix::test
