// The tree as a user reads and reaches it: names written out visibly, every
// row reachable however deep (the column as wide as its names, scrolled
// sideways to the selected one), each node's path as its hint, the node a
// menu is open on highlighted, and folders listed again on request.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>

#include "tests/support/TemporaryMount.h"
#include "tests/tree/TreeFixture.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ShellDesktop.h"
#include "ui/tree/ShellDirectory.h"

namespace korvanix::test {
namespace {

// Checks the tree from the user's side: how names, hints, highlight and busy marks show, what the
// keyboard reaches, and what failures say. The slow cases replace the tree's folder reader or
// prober with one that blocks on a shared gate. They follow one path: install the gate, start a
// listing, wait until a worker has entered it, check that the window still answers, then release
// it and wait for the result. The guard that opens the gate at scope end is set up before the
// first check that can leave the test.
struct Shown {
    const char* name;
    QString raw;
    QString shown;
};

TEST(FileNameForDisplay, WritesControlCharactersOutOnOneLine) {
    // Line break, tab and return get their letter escapes; other control characters get two hex
    // digits, so 0x07 is shown as \x07. A byte that is not UTF-8 shows as U+FFFD.
    const Shown cases[] = {
        {"plain", QStringLiteral("photo.bmp"), QStringLiteral("photo.bmp")},
        {"line break", QStringLiteral("new\nline.bmp"), QStringLiteral("new\\nline.bmp")},
        {"tab and return", QStringLiteral("a\tb\r.bmp"), QStringLiteral("a\\tb\\r.bmp")},
        {"other controls", QString::fromUtf8("bell\x07\x7f.bmp"), QStringLiteral("bell\\x07\\x7f.bmp")},
        {"byte that is not UTF-8", FileNameFromBytes("caf\xe9"), QString::fromUtf8("caf\xef\xbf\xbd")},
    };
    for (const Shown& c : cases)
        EXPECT_EQ(FileNameForDisplay(c.raw), c.shown) << c.name;
}

class Reading : public TreeTest {};

// A reader that stands in for a stalled file system: each reading waits until
// it is released, then reads the folder as the tree's own reader does.
struct Stall {
    // Guards the three fields below, which the worker writes or reads while the test's thread does
    // the same.
    std::mutex mutex;
    std::condition_variable released;
    // Once set it stays set, so any reading after the release passes straight through.
    bool open = false;
    bool entered = false;
    std::thread::id reader;

    // Install it after ShowTree to let the first listing through, or before Build to hold that one
    // up as well. The reader shares ownership, so the gate lives as long as the tree may still
    // call it.
    static std::shared_ptr<Stall> Into(TShellTreeView& tree) {
        auto stall = std::make_shared<Stall>();
        tree.Nodes().SetReader([stall](const QString& folder) {
            stall->Wait();
            return ReadNodeEntries(folder);
        });
        return stall;
    }
    // Only the probe of the entry at this path stalls.
    static std::shared_ptr<Stall> IntoProbeOf(TShellTreeView& tree, const QString& path) {
        auto stall = std::make_shared<Stall>();
        // Probes of other paths never touch the gate, so Entered() becomes true only for the
        // chosen entry.
        tree.Nodes().SetProber([stall, path](const QString& folder) {
            if (folder == path)
                stall->Wait();
            return ProbeFolder(folder);
        });
        return stall;
    }
    // Notes the thread and the entry before blocking, so the test can see that a worker has
    // arrived. The wait gives up the mutex, which lets Entered() and Release() in, and its
    // predicate covers both a stray wakeup and a release that came first.
    void Wait() {
        std::unique_lock lock(mutex);
        reader = std::this_thread::get_id();
        entered = true;
        released.wait(lock, [&] { return open; });
    }
    // May be called twice: tests release in their course and ReleaseAtEnd does so again.
    void Release() {
        std::lock_guard lock(mutex);
        open = true;
        released.notify_all();
    }
    bool Entered() {
        std::lock_guard lock(mutex);
        return entered;
    }
    // Means something only once Entered() is true. Before that, reader is the empty id, which
    // matches no thread, and a check for false would pass without proof.
    bool ReadOnThisThread() {
        std::lock_guard lock(mutex);
        return reader == std::this_thread::get_id();
    }
};

// A test never leaves a worker stalled behind it.
struct ReleaseAtEnd {
    std::shared_ptr<Stall> stall;
    // Runs also when a failed ASSERT leaves the test early, which would otherwise keep the worker
    // waiting.
    ~ReleaseAtEnd() { stall->Release(); }
};

// The node is found by its real name, line break included; only the text and the hint are written
// out.
TEST_F(Reading, ANameWithALineBreakShowsItOnOneLine) {
    MakeFile(QStringLiteral("new\nline.bmp"));
    ShowTree();
    TShellTreeNode* node = Node(QStringLiteral("new\nline.bmp"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Text(), QStringLiteral("new\\nline.bmp"));
    EXPECT_EQ(IndexOf(node).data(Qt::ToolTipRole).toString(),
              FileNameForDisplay(PathOf(QStringLiteral("new\nline.bmp"))));
}

TEST_F(Reading, EachNodesHintIsItsFullPath) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    ShowTree();
    EXPECT_EQ(IndexOf(ExpandedNode(QStringLiteral("pictures"))->Child(0)).data(Qt::ToolTipRole).toString(),
              PathOf(QStringLiteral("pictures/sun.bmp")));
}

TEST_F(Reading, ADeepBitmapIsReachedByKeyboardAndScrolledIntoView) {
    QString relative;
    for (int depth = 0; depth < 10; ++depth) {
        relative += QStringLiteral("a rather long folder name %1/").arg(depth);
        MakeFolder(relative);
    }
    MakeFile(relative + QStringLiteral("deep.bmp"));
    ShowTree();
    QString folder;
    for (int depth = 0; depth < 10; ++depth) {
        folder += QStringLiteral("a rather long folder name %1").arg(depth);
        ASSERT_NE(ExpandedNode(folder), nullptr);
        folder += u'/';
    }
    // The path ends in a slash after the loop; chopping it gives the tenth folder.
    TShellTreeNode* last = Node(folder.chopped(1));
    tree.setFocus();
    Select(last);
    // The folder is open, so the next row down is its first child, the bitmap.
    QTest::keyClick(&tree, Qt::Key_Down);

    TShellTreeNode* deep = Node(relative + QStringLiteral("deep.bmp"));
    ASSERT_NE(deep, nullptr);
    QApplication::processEvents();  // the view lays itself out again
    EXPECT_EQ(Current(), deep) << "the keyboard reaches the deepest row";
    EXPECT_EQ(loads, QStringList{PathOf(relative + QStringLiteral("deep.bmp"))});
    EXPECT_TRUE(tree.horizontalScrollBar()->isVisible()) << "names wider than the view scroll sideways";
    const QRect name = RectOf(deep);
    EXPECT_GE(name.left(), 0);
    EXPECT_LT(name.left(), tree.viewport()->width() / 2) << "the selected name is scrolled into view";
    // RectOf is measured in the viewport, so the scroll offset is added to get column coordinates:
    // a right edge at 180 scrolled by 400 needs a column at least 580 wide.
    EXPECT_GE(tree.columnWidth(0), name.right() + tree.horizontalScrollBar()->value())
        << "the column is as wide as its widest name";
}

TEST_F(Reading, TheNodeOfAnOpenMenuShowsHighlightedWithoutBeingSelected) {
    MakeFile(QStringLiteral("a.bmp"));
    MakeFile(QStringLiteral("b.bmp"));
    ShowTree();
    TShellTreeNode* selected = Current();
    TShellTreeNode* target = Node(QStringLiteral("b.bmp"));
    TShellTreeNode* seenTarget = nullptr;
    TShellTreeNode* seenCurrent = nullptr;
    // Armed before the right click, as the open menu holds that call until it closes. The timer
    // looks at the tree while the menu is up and then closes it, so the checks after the click
    // run.
    QTimer::singleShot(100, &tree, [&] {
        seenTarget = tree.MenuTarget();
        seenCurrent = Current();
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    RightClick(target);

    EXPECT_EQ(seenTarget, target);
    EXPECT_EQ(seenCurrent, selected) << "the selection did not move";
    EXPECT_EQ(tree.MenuTarget(), nullptr) << "the highlight goes with the menu";
    EXPECT_TRUE(loads.isEmpty());
}

TEST_F(Reading, F5ListsTheFolderOfTheSelectionAgain) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    ShowTree();
    ExpandedNode(QStringLiteral("pictures"));
    Click(Node(QStringLiteral("pictures/sun.bmp")));  // a file: no folder is watched
    MakeFile(QStringLiteral("pictures/moon.bmp"));
    // Gives an unasked refresh time to happen; the check after it shows that the new file really
    // depends on F5.
    QTest::qWait(100);
    ASSERT_EQ(Node(QStringLiteral("pictures/moon.bmp")), nullptr);

    QTest::keyClick(&tree, Qt::Key_F5);
    EXPECT_TRUE(WaitFor([&] { return Node(QStringLiteral("pictures/moon.bmp")) != nullptr; }));
    EXPECT_EQ(Current(), Node(QStringLiteral("pictures/sun.bmp"))) << "the selection stays";
}

// A folder whose reading stalls, as on a hung network mount, holds up only
// the worker reading it: the window goes on answering the keyboard.
TEST_F(Reading, F5ReadsTheFolderAwayFromTheWindowThread) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/star.bmp"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    ShowTree();
    ExpandedNode(QStringLiteral("pictures"));
    Click(Node(QStringLiteral("pictures/star.bmp")));  // a file: no folder is watched

    // Installed after the first expansion, so only the reading that F5 starts is held up.
    const std::shared_ptr<Stall> stall = Stall::Into(tree);
    const ReleaseAtEnd releaseAtEnd{stall};
    MakeFile(QStringLiteral("pictures/moon.bmp"));
    // Drops the load of star.bmp caused by the click.
    loads.clear();

    QTest::keyClick(&tree, Qt::Key_F5);
    ASSERT_TRUE(WaitFor([&] { return stall->Entered(); }));
    EXPECT_FALSE(stall->ReadOnThisThread());
    // The old listing is still in place, so Down goes from star.bmp to sun.bmp. Once released,
    // moon.bmp comes in above both without moving the selection.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("pictures/sun.bmp"))}) << "the window still answers";
    EXPECT_EQ(Node(QStringLiteral("pictures/moon.bmp")), nullptr);

    stall->Release();
    EXPECT_TRUE(WaitFor([&] { return Node(QStringLiteral("pictures/moon.bmp")) != nullptr; }));
    EXPECT_EQ(Current(), Node(QStringLiteral("pictures/sun.bmp")));
}

// The desktop's entries are read as any folder's: a stalled volume never
// holds up the start. The top node shows at once, open, selected and busy.
TEST_F(Reading, TheTreeStartsWithoutWaitingForTheDesktopsEntries) {
    // Must come before Build, which starts the reading of the top node's entries.
    const std::shared_ptr<Stall> stall = Stall::Into(tree);
    const ReleaseAtEnd releaseAtEnd{stall};
    tree.Build();
    TShellTreeNode* top = Top();
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(IsExpanded(top));
    EXPECT_EQ(Current(), top);
    EXPECT_TRUE(TShellNodeModel::IsBeingListed(top));
    ASSERT_TRUE(WaitFor([&] { return stall->Entered(); }));
    EXPECT_FALSE(stall->ReadOnThisThread());
    // Checked only after a worker has entered the reader, so the missing children are due to the
    // stall and not to a listing that has yet to start.
    EXPECT_EQ(top->ChildCount(), 0);

    stall->Release();
    ASSERT_TRUE(WaitFor([&] { return !TShellNodeModel::IsBeingListed(top); }));
    EXPECT_NE(tree.Nodes().FindNode(QDir::homePath()), nullptr);
    EXPECT_NE(tree.Nodes().FindNode(QStringLiteral("/")), nullptr);
    EXPECT_TRUE(IsExpanded(top));
}

// Opening a folder whose reading stalls opens it at once, marked busy; the
// window goes on answering, and the entries show once the reading ends.
TEST_F(Reading, OpeningAFolderReadsItAwayFromTheWindowThread) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    MakeFile(QStringLiteral("pictures/star.bmp"));
    MakeFile(QStringLiteral("elsewhere.bmp"));
    ShowTree();
    const std::shared_ptr<Stall> stall = Stall::Into(tree);
    const ReleaseAtEnd releaseAtEnd{stall};
    TShellTreeNode* folder = Node(QStringLiteral("pictures"));
    ASSERT_NE(folder, nullptr);
    tree.setFocus();
    Select(folder);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    const QModelIndex index = tree.currentIndex();
    // Measured while the row is idle; the same option and index serve later, so any change in
    // width comes from the marker alone.
    const int plainWidth = tree.itemDelegate()->sizeHint(option, index).width();

    QTest::keyClick(&tree, Qt::Key_Right);
    EXPECT_TRUE(IsExpanded(folder)) << "the folder opens at once";
    EXPECT_TRUE(TShellNodeModel::IsBeingListed(folder));
    EXPECT_GT(tree.itemDelegate()->sizeHint(option, index).width(), plainWidth) << "a busy marker follows the name";
    EXPECT_EQ(folder->Text(), QStringLiteral("pictures")) << "the name itself stays as it is";
    ASSERT_TRUE(WaitFor([&] { return stall->Entered(); }));
    EXPECT_FALSE(stall->ReadOnThisThread());
    EXPECT_EQ(folder->ChildCount(), 0);
    // The open folder has no children yet, so the next row is elsewhere.bmp.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("elsewhere.bmp"))}) << "the window still answers";

    stall->Release();
    ASSERT_TRUE(WaitFor([&] { return !TShellNodeModel::IsBeingListed(folder); }));
    EXPECT_EQ(ChildNames(folder), (QStringList{"star.bmp", "sun.bmp"}));
    EXPECT_TRUE(IsExpanded(folder));
    EXPECT_EQ(tree.itemDelegate()->sizeHint(option, index).width(), plainWidth) << "the marker goes";
    EXPECT_EQ(Current(), Node(QStringLiteral("elsewhere.bmp"))) << "the selection stays";
}

// What a screen reader reads of a row: the name as it is, and while the
// folder is being read the busy state and a description that says so.
TEST_F(Reading, ARowBeingReadIsBusyForScreenReaders) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    ShowTree();
    const std::shared_ptr<Stall> stall = Stall::Into(tree);
    const ReleaseAtEnd releaseAtEnd{stall};
    TShellTreeNode* folder = Node(QStringLiteral("pictures"));
    ASSERT_NE(folder, nullptr);
    tree.setFocus();
    Select(folder);
    // The row as the accessibility bridge finds it: among the tree's children.
    const auto row = [this]() -> QAccessibleInterface* {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&tree);
        for (int i = 0; view != nullptr && i < view->childCount(); ++i)
            if (QAccessibleInterface* child = view->child(i);
                child != nullptr && child->text(QAccessible::Name) == QLatin1String("pictures"))
                return child;
        return nullptr;
    };
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(row()->state().busy);

    QTest::keyClick(&tree, Qt::Key_Right);
    ASSERT_TRUE(WaitFor([&] { return stall->Entered(); }));
    ASSERT_NE(row(), nullptr);
    EXPECT_EQ(row()->role(), QAccessible::TreeItem);
    EXPECT_TRUE(row()->state().busy);
    // The row counts as expanded while still empty, as opening does not wait for the entries.
    EXPECT_TRUE(row()->state().expanded);
    EXPECT_EQ(row()->text(QAccessible::Description).toStdString(), "reading...");
    EXPECT_EQ(row()->parent(), QAccessible::queryAccessibleInterface(&tree));

    stall->Release();
    ASSERT_TRUE(WaitFor([&] { return !TShellNodeModel::IsBeingListed(folder); }));
    ASSERT_NE(row(), nullptr);
    EXPECT_FALSE(row()->state().busy);
    EXPECT_EQ(row()->text(QAccessible::Description).toStdString(), "");
}

// Whether the node's row is drawn with the busy marker after its name.
bool DrawnBusy(TShellTreeView& tree, TShellTreeNode* node) {
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    const QModelIndex index = tree.Nodes().IndexOf(node);
    const QString plain = index.data(Qt::DisplayRole).toString();
    auto* delegate = static_cast<QStyledItemDelegate*>(tree.itemDelegate());
    // initStyleOption is protected. A derived struct may name it, and the resulting member pointer
    // belongs to QStyledItemDelegate, so it can be applied to the tree's own delegate, where the
    // virtual call still reaches that delegate's override. The tree's delegate must therefore
    // derive from QStyledItemDelegate.
    struct Peek : QStyledItemDelegate {
        static QString TextOf(QStyledItemDelegate* delegate, QStyleOptionViewItem& option, const QModelIndex& index) {
            (delegate->*&Peek::initStyleOption)(&option, index);
            return option.text;
        }
    };
    return Peek::TextOf(delegate, option, index) == plain + QString::fromLatin1(kBeingListedMarker);
}

// An entry of the desktop whose probe stalls, as a hung network mount does,
// is the only row drawn busy: the other entries show at once, each with
// what it holds, and the keys go on reaching the tree.
TEST_F(Reading, AStalledEntryOfTheDesktopHoldsUpOnlyItsOwnRow) {
    // The gate sits in the prober, not the reader, so the desktop's entries are listed and only
    // the look inside "/" hangs.
    const std::shared_ptr<Stall> stall = Stall::IntoProbeOf(tree, QStringLiteral("/"));
    const ReleaseAtEnd releaseAtEnd{stall};
    tree.resize(260, 180);
    tree.Build();
    tree.show();
    TShellTreeNode* top = Top();
    // Two conditions because two threads are involved: the worker has reached the stalled probe,
    // and the window has received the entry.
    ASSERT_TRUE(WaitFor([&] { return stall->Entered() && tree.Nodes().FindNode(QStringLiteral("/")) != nullptr; }));
    TShellTreeNode* home = tree.Nodes().FindNode(QDir::homePath());
    TShellTreeNode* fileSystemTop = tree.Nodes().FindNode(QStringLiteral("/"));
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !DrawnBusy(tree, home); })) << "home is probed without waiting for \"/\"";
    EXPECT_TRUE(DrawnBusy(tree, fileSystemTop));
    // The drawn marker and the listing state differ here: the top node is still being listed until
    // the last probe ends, yet its row is no longer drawn busy.
    EXPECT_FALSE(DrawnBusy(tree, top));
    EXPECT_TRUE(TShellNodeModel::IsBeingListed(top)) << "the desktop's listing is not whole yet";
    tree.setFocus();
    Select(top);
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(Current(), home) << "the keys reach the tree";

    stall->Release();
    ASSERT_TRUE(WaitFor([&] { return !TShellNodeModel::IsBeingListed(top); }));
    EXPECT_FALSE(DrawnBusy(tree, fileSystemTop));
    EXPECT_TRUE(HasChildrenMark(fileSystemTop));
}

// Likewise one folder inside home: home opens with every other entry, each
// folder's expand button as its own probe found it.
TEST_F(Reading, AStalledFolderInsideHomeHoldsUpOnlyItsOwnRow) {
    MakeFolder(QStringLiteral("hung"));
    MakeFile(QStringLiteral("hung/inside.bmp"));
    MakeFolder(QStringLiteral("empty"));
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    MakeFile(QStringLiteral("moon.bmp"));
    const QByteArray realHome = qgetenv("HOME");
    // Makes the temporary root the home folder, so Node with an empty name is the home node.
    qputenv("HOME", QFile::encodeName(Root()));
    const std::shared_ptr<Stall> stall = Stall::IntoProbeOf(tree, PathOf(QStringLiteral("hung")));
    const ReleaseAtEnd releaseAtEnd{stall};
    tree.resize(260, 180);
    tree.Build();
    tree.show();
    // HOME stays changed until the top is listed, since the entries are read after Build has
    // returned. The result is kept and asserted only after HOME is back, so a failure can't leave
    // it changed.
    const bool topListed =
        WaitFor([&] { return Node(QString()) != nullptr && !TShellNodeModel::IsBeingListed(Top()); });
    qputenv("HOME", realHome);
    ASSERT_TRUE(topListed);
    TShellTreeNode* home = Node(QString());
    tree.Nodes().Expand(home);
    ASSERT_TRUE(WaitFor([&] { return stall->Entered() && !DrawnBusy(tree, home); }));
    // Each probe finishes in its own time, so pictures and empty are waited for separately before
    // their expand buttons are checked.
    ASSERT_TRUE(WaitFor([&] { return !DrawnBusy(tree, Node(QStringLiteral("pictures"))); }));
    ASSERT_TRUE(WaitFor([&] { return !DrawnBusy(tree, Node(QStringLiteral("empty"))); }));

    EXPECT_EQ(ChildNames(home), (QStringList{"empty", "hung", "pictures", "moon.bmp"}));
    EXPECT_TRUE(DrawnBusy(tree, Node(QStringLiteral("hung"))));
    EXPECT_TRUE(HasChildrenMark(Node(QStringLiteral("pictures"))));
    EXPECT_FALSE(HasChildrenMark(Node(QStringLiteral("empty"))));
    tree.setFocus();
    Select(Node(QStringLiteral("pictures")));
    // pictures is closed, so the row after it is moon.bmp, which loads although hung is still
    // being probed.
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("moon.bmp"))}) << "the keys reach the tree";

    stall->Release();
    ASSERT_TRUE(WaitFor([&] { return !TShellNodeModel::IsBeingListed(home); }));
    EXPECT_FALSE(DrawnBusy(tree, Node(QStringLiteral("hung"))));
    EXPECT_TRUE(HasChildrenMark(Node(QStringLiteral("hung"))));
}

TEST_F(Reading, AFolderOpenedAgainIsListedAgain) {
    MakeFolder(QStringLiteral("pictures"));
    MakeFile(QStringLiteral("pictures/sun.bmp"));
    MakeFile(QStringLiteral("elsewhere.bmp"));
    ShowTree();
    ExpandedNode(QStringLiteral("pictures"));
    // Puts the selection on a file outside pictures, so no watch reports the new file and only
    // opening the folder again can bring it in.
    Click(Node(QStringLiteral("elsewhere.bmp")));
    SetExpanded(Node(QStringLiteral("pictures")), false);
    MakeFile(QStringLiteral("pictures/moon.bmp"));

    SetExpanded(Node(QStringLiteral("pictures")), true);
    EXPECT_TRUE(WaitFor([&] { return Node(QStringLiteral("pictures/moon.bmp")) != nullptr; }));
    EXPECT_TRUE(IsExpanded(Node(QStringLiteral("pictures"))));
    EXPECT_EQ(Current(), Node(QStringLiteral("elsewhere.bmp")));
}

TEST_F(Reading, AFailedMoveToTrashSaysWhyOnASecondLine) {
    MakeFile(QStringLiteral("a.bmp"));
    ShowTree();
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("a.bmp"))));  // gone behind the tree's back
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    // No events are handled between the removal and this command, so the tree still has the node
    // of the missing file.
    tree.Commands().Run(TShellCommand::MoveToTrash, Node(QStringLiteral("a.bmp")));
    qputenv("XDG_DATA_HOME", dataHome);

    ASSERT_EQ(failures.size(), 1);
    // The first line names the file and the action; the reason goes on the second, where only its
    // presence is checked.
    const QStringList lines = failures.first().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << failures.first().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Move of a.bmp to Trash failed"));
    EXPECT_FALSE(lines[1].isEmpty());
}

TEST_F(Reading, AMoveToTrashOnAReadOnlyVolumeGivesThatReason) {
    MakeFolder(QStringLiteral("volume"));
    TemporaryMount volume(FileNameByteString(PathOf(QStringLiteral("volume"))));
    // Mounting needs rights that not every machine grants, so the test is skipped there and not
    // failed.
    if (!volume.IsMounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    MakeFile(QStringLiteral("volume/a.bmp"));
    // Comes after the file is made, as nothing can be created on the volume from here on.
    ASSERT_TRUE(volume.MakeReadOnly());
    ShowTree();
    ASSERT_NE(ExpandedNode(QStringLiteral("volume")), nullptr);
    ASSERT_NE(Node(QStringLiteral("volume/a.bmp")), nullptr);
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // The trash itself is on writable ground, so the refusal comes from the volume that the file
    // would have to leave.
    qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    tree.Commands().Run(TShellCommand::MoveToTrash, Node(QStringLiteral("volume/a.bmp")));
    qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(failures, QStringList{QStringLiteral("Move of a.bmp to Trash failed\nRead-only file system")});
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("volume/a.bmp"))));
    // A failed move must leave the node as well as the file in place.
    EXPECT_NE(Node(QStringLiteral("volume/a.bmp")), nullptr);
}

}  // namespace
}  // namespace korvanix::test
