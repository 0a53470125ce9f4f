// The watch of the selected folder as the tree shows it: entries created,
// deleted or renamed in the selected folder show, nothing else is read.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellFolder.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix::test {

// "big" holds 40 bitmaps plus "sub", far more rows than the 180-pixel tree can show, so it can be
// scrolled. "other", "A" and "B" hold one bitmap each, and that bitmap's name is unique among the
// fixture's files, so Offered() on it counts the listings of its folder.
class Watch : public TreeTest {
protected:
    // The files are made before ShowTree builds the tree, so none of them reaches a test as a
    // change to a watched folder. A fatal failure in a helper ends just that helper, but gtest
    // then skips the test body once SetUp returns.
    void SetUp() override {
        MakeFolder(QStringLiteral("big/sub"));
        MakeNumberedBitmaps(QStringLiteral("big"), 40);
        MakeFile(QStringLiteral("big/sub/s.bmp"));
        MakeFolder(QStringLiteral("other"));
        MakeFile(QStringLiteral("other/o.bmp"));
        MakeFolder(QStringLiteral("A"));
        MakeFile(QStringLiteral("A/a.bmp"));
        MakeFolder(QStringLiteral("B"));
        MakeFile(QStringLiteral("B/b.bmp"));
        ShowTree();
    }

    // Rebuilds of "big" so far: each lists "sub" again.
    int BigRebuilds() const { return Offered(QStringLiteral("sub")); }

    // Takes the row at the viewport's top-left corner. There must be a row there, as the node is
    // used without a null check.
    QString TopmostPath() const { return TShellNodeModel::NodeAt(tree.indexAt(QPoint(0, 0)))->PathName(); }
};

// Makes three changes one after another and checks the same view after each. The tree is first put
// into a state that a careless rebuild would lose: two expanded levels, the folder selected, and
// b20.bmp scrolled to the top although the selected row is elsewhere.
TEST_F(Watch, ChangesInTheSelectedFolderRebuildItKeepingExpansionSelectionAndScroll) {
    ExpandedNode(QStringLiteral("big"));
    ExpandedNode(QStringLiteral("big/sub"));
    Click(Node(QStringLiteral("big")));
    ASSERT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("big")));
    ScrollTo(Node(QStringLiteral("big/b20.bmp")), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(TopmostPath(), PathOf(QStringLiteral("big/b20.bmp")));
    // Expanding and clicking have already listed "big", so the tests compare against a count taken
    // here, not against zero.
    const int rebuildsBefore = BigRebuilds();

    // The topmost path is the sensitive check. A row added above b20.bmp pushes it down by one and
    // a row removed pulls it up by one, so an unchanged scroll position would show a neighbour at
    // the top.
    auto expectViewKept = [&](const char* step) {
        EXPECT_TRUE(IsExpanded(Node(QStringLiteral("big")))) << step;
        EXPECT_TRUE(IsExpanded(Node(QStringLiteral("big/sub")))) << step;
        EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("big"))) << step;
        EXPECT_EQ(TopmostPath(), PathOf(QStringLiteral("big/b20.bmp"))) << step;
        EXPECT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("big"))) << step;
    };

    MakeFile(QStringLiteral("big/b15a.bmp"));  // sorts above the topmost node
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/b15a.bmp")) != nullptr; }));
    // One creation costs exactly one rebuild; a second one here would mean that the tree reacts to
    // its own update.
    EXPECT_EQ(BigRebuilds(), rebuildsBefore + 1);
    const QStringList names = ChildNames(Node(QStringLiteral("big")));
    // The new node has to be inserted at its sorted place, directly after b15.bmp, and not
    // appended at the end.
    EXPECT_EQ(names.indexOf(QStringLiteral("b15a.bmp")), names.indexOf(QStringLiteral("b15.bmp")) + 1);
    expectViewKept("after a creation");

    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("big/b10.bmp"))));
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/b10.bmp")) == nullptr; }));
    expectViewKept("after a deletion");

    ASSERT_TRUE(QFile::rename(PathOf(QStringLiteral("big/b30.bmp")), PathOf(QStringLiteral("big/b30.txt"))));
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/b30.bmp")) == nullptr; }));
    expectViewKept("after a rename");
    // The folder stayed selected throughout, so no rebuild may hand a bitmap path to the selection
    // rule, not even for a moment.
    EXPECT_TRUE(loads.isEmpty());
}

// Keeps raw node pointers and an open editor across a rebuild. Comparing pointers, not names,
// tells an update in place from a branch that was thrown away and built again with equal names.
TEST_F(Watch, AChangeUpdatesTheSelectedFolderAndItsExpandedBranchInPlace) {
    ExpandedNode(QStringLiteral("big"));
    ExpandedNode(QStringLiteral("big/sub"));
    Click(Node(QStringLiteral("big")));
    TShellTreeNode* staying = Node(QStringLiteral("big/b05.bmp"));
    TShellTreeNode* sub = Node(QStringLiteral("big/sub"));
    TShellTreeNode* inSub = Node(QStringLiteral("big/sub/s.bmp"));
    const int subListings = Offered(QStringLiteral("s.bmp"));
    tree.setFocus();
    tree.Commands().Run(TShellCommand::Rename, staying);
    // Looked up afresh at each call, because a model index must not be kept across changes to the
    // model. It gives null once no line edit is open on the node.
    auto editor = [&] { return qobject_cast<QLineEdit*>(tree.indexWidget(IndexOf(staying))); };
    ASSERT_NE(editor(), nullptr);
    // Text that was never committed exists just in this editor, so finding it later shows that the
    // editor was neither closed nor replaced.
    editor()->setText(QStringLiteral("half typed"));

    MakeFile(QStringLiteral("big/b15a.bmp"));
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("big/b10.bmp"))));
    // Both changes are awaited together, since the test does not fix whether one rebuild or two
    // bring them in.
    ASSERT_TRUE(WaitFor([&] {
        return Node(QStringLiteral("big/b15a.bmp")) != nullptr && Node(QStringLiteral("big/b10.bmp")) == nullptr;
    }));
    EXPECT_EQ(Node(QStringLiteral("big/b05.bmp")), staying) << "nodes of entries that stay are kept";
    EXPECT_EQ(Node(QStringLiteral("big/sub")), sub);
    EXPECT_TRUE(IsExpanded(sub));
    // A wait and not a plain check, as the listing of "sub" may arrive after that of "big" is
    // already shown.
    EXPECT_TRUE(WaitFor([&] { return Offered(QStringLiteral("s.bmp")) == subListings + 1; }))
        << "the expanded sub-folder is read again too";
    EXPECT_EQ(Node(QStringLiteral("big/sub/s.bmp")), inSub) << "and updated in place";
    ASSERT_NE(editor(), nullptr) << "the edit stays open";
    EXPECT_EQ(editor()->text(), QStringLiteral("half typed"));
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("big")));
    EXPECT_TRUE(loads.isEmpty());
}

// The rename keeps the node, and the rebuild that follows must recognise it under its new name.
// The node then moves from the first bitmap to the last child: b99.bmp sorts after b40.bmp, and
// "sub" is expected ahead of the bitmaps.
TEST_F(Watch, ANodeRenamedInPlaceMovesToItsSortedPlaceWhenItsFolderChanges) {
    TShellTreeNode* big = ExpandedNode(QStringLiteral("big"));
    Click(big);
    TShellTreeNode* renamed = Node(QStringLiteral("big/b01.bmp"));
    tree.Commands().Rename(renamed, QStringLiteral("b99.bmp"));
    ASSERT_TRUE(WaitFor([&] { return big->Child(big->ChildCount() - 1) == renamed; }));
    EXPECT_EQ(Node(QStringLiteral("big/b99.bmp")), renamed);
    // A count of two would mean that the rebuild added a fresh node for b99.bmp beside the renamed
    // one.
    EXPECT_EQ(ChildNames(big).count(QStringLiteral("b99.bmp")), 1);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Watch, ABurstOfChangesIsReadAtMostTwice) {
    ExpandedNode(QStringLiteral("big"));
    Click(Node(QStringLiteral("big")));
    const int rebuildsBefore = BigRebuilds();
    // All made before the window thread looks at any report.
    for (int i = 0; i < 200; ++i)
        MakeFile(QStringLiteral("big/burst%1.bmp").arg(i));
    // The file made last is awaited, and creating files runs no event loop, so the reports are
    // handled from this wait on.
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/burst199.bmp")) != nullptr; }));
    // Two are allowed, not one, so that a rebuild already under way may be followed by another for
    // the reports that came in meanwhile.
    EXPECT_LE(BigRebuilds(), rebuildsBefore + 2);
    // Exactly 200 names means that no file of the burst was missed and none was added twice by the
    // second read.
    EXPECT_EQ(ChildNames(Node(QStringLiteral("big"))).filter(QStringLiteral("burst")).size(), 200);
}

TEST_F(Watch, AFolderOpenedAgainWithoutTheSubFolderHoldingTheSelectionSelectsTheFolder) {
    MakeFolder(QStringLiteral("A/S"));
    MakeFile(QStringLiteral("A/S/x.bmp"));
    ExpandedNode(QStringLiteral("A"));
    ExpandedNode(QStringLiteral("A/S"));
    Click(Node(QStringLiteral("A/S/x.bmp")));
    // With "A" closed, its sub-folder vanishes out of sight while the selection still points into
    // it. Opening "A" again is what brings the loss to light.
    SetExpanded(Node(QStringLiteral("A")), false);
    ASSERT_TRUE(QDir(PathOf(QStringLiteral("A/S"))).removeRecursively());
    // Reset after the click and the collapse, so that the count below covers just the move of the
    // selection.
    changes = 0;

    SetExpanded(Node(QStringLiteral("A")), true);
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("A/S")) == nullptr; }));
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("A")));
    EXPECT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("A")));
    // The selection must go from the lost bitmap to "A" in one step. A stop in between, such as at
    // "A/S" or at no node, would count as a second change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ChildNames(Node(QStringLiteral("A"))), QStringList{QStringLiteral("a.bmp")});
}

TEST_F(Watch, WritingToAFileOfTheSelectedFolderRebuildsNothing) {
    ExpandedNode(QStringLiteral("big"));
    Click(Node(QStringLiteral("big")));
    const int rebuildsBefore = BigRebuilds();
    {
        // The inner scope closes the file, which flushes the appended bytes to disk before the
        // next step.
        QFile file(PathOf(QStringLiteral("big/b01.bmp")));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more bytes");
    }
    ASSERT_TRUE(QFile::setPermissions(PathOf(QStringLiteral("big/b02.bmp")), QFile::ReadOwner));
    // A creation after the writes: its rebuild is the only one.
    MakeFile(QStringLiteral("big/zz.bmp"));
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/zz.bmp")) != nullptr; }));
    // Had the append or the permission change caused a rebuild of its own, the count would have
    // gone up by more than one.
    EXPECT_EQ(BigRebuilds(), rebuildsBefore + 1);
}

TEST_F(Watch, ChangesInAFolderThatIsNotSelectedRebuildNothing) {
    // "other" is expanded so that its children are built. In a folder never opened, the missing
    // node checked below would prove nothing.
    ExpandedNode(QStringLiteral("other"));
    ExpandedNode(QStringLiteral("big"));
    Click(Node(QStringLiteral("big")));
    const int otherListings = Offered(QStringLiteral("o.bmp"));
    // The order matters: the unwatched folder changes first, so once zz.bmp shows, the tree has
    // had its chance to react to new.bmp as well.
    MakeFile(QStringLiteral("other/new.bmp"));
    MakeFile(QStringLiteral("big/zz.bmp"));
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/zz.bmp")) != nullptr; }));
    EXPECT_EQ(Node(QStringLiteral("other/new.bmp")), nullptr);
    EXPECT_EQ(Offered(QStringLiteral("o.bmp")), otherListings);
}

// "A" is watched first and then left by the second click. A watch that stayed on it would show
// A/new.bmp, which is created before the file awaited in "B".
TEST_F(Watch, MovesFromTheOldSelectedFolderToTheNewOne) {
    ExpandedNode(QStringLiteral("A"));
    ExpandedNode(QStringLiteral("B"));
    Click(Node(QStringLiteral("A")));
    Click(Node(QStringLiteral("B")));
    EXPECT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("B")));
    const int listingsOfA = Offered(QStringLiteral("a.bmp"));
    MakeFile(QStringLiteral("A/new.bmp"));
    MakeFile(QStringLiteral("B/zz.bmp"));
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("B/zz.bmp")) != nullptr; }));
    EXPECT_EQ(Node(QStringLiteral("A/new.bmp")), nullptr);
    EXPECT_EQ(Offered(QStringLiteral("a.bmp")), listingsOfA);
}

// The node of a selected bitmap stays through a refresh of its folder: it
// stays selected and is not loaded again.
TEST_F(Watch, ARefreshKeepsABitmapSelectedInTheRefreshedBranch) {
    ExpandedNode(QStringLiteral("A"));
    Click(Node(QStringLiteral("A/a.bmp")));
    TShellTreeNode* selected = Current();
    // The click itself loaded a.bmp, so the list is emptied to leave just what the refresh causes.
    loads.clear();
    ASSERT_TRUE(Refresh(Node(QStringLiteral("A"))));
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("A/a.bmp")));
    EXPECT_EQ(Current(), selected);
    EXPECT_TRUE(loads.isEmpty());
}

// The selected node sits in a closed sub-folder of the refreshed one, so the refresh must neither
// drop that hidden branch nor open it to keep the selection.
TEST_F(Watch, ARefreshKeepsABitmapSelectedInsideACollapsedSubFolder) {
    MakeFolder(QStringLiteral("A/S"));
    MakeFile(QStringLiteral("A/S/x.bmp"));
    ExpandedNode(QStringLiteral("A"));
    ExpandedNode(QStringLiteral("A/S"));
    Click(Node(QStringLiteral("A/S/x.bmp")));
    SetExpanded(Node(QStringLiteral("A/S")), false);  // the selected node is now out of sight
    // Collapsing must not have moved the selection up to "A/S", or the checks after the refresh
    // would test a different case.
    ASSERT_EQ(tree.Path(), PathOf(QStringLiteral("A/S/x.bmp")));
    loads.clear();
    changes = 0;

    ASSERT_TRUE(Refresh(Node(QStringLiteral("A"))));
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("A/S/x.bmp")));
    EXPECT_TRUE(loads.isEmpty());
    // Zero changes also rules out a selection that was cleared and then restored, which the equal
    // path alone would not show.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(IsExpanded(Node(QStringLiteral("A"))));
    EXPECT_FALSE(IsExpanded(Node(QStringLiteral("A/S")))) << "the collapsed folder stays collapsed";
}

// A change made while the selected folder is being brought up to date,
// after its entries have been read, is reported once that is over. The
// filter runs after the read, so an entry it creates is missing from that
// listing. The update comes from a change report or from a direct rebuild,
// as a paste makes it.
enum class RebuildCause { ChangeReport, RebuildCall };

// Watch already derives from gtest's Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class ChangeDuringRebuild : public Watch, public ::testing::WithParamInterface<RebuildCause> {};

TEST_P(ChangeDuringRebuild, IsShownByAnotherRebuild) {
    MakeFolder(QStringLiteral("A/sub"));
    MakeFile(QStringLiteral("A/sub/s.bmp"));
    ExpandedNode(QStringLiteral("A"));
    ExpandedNode(QStringLiteral("A/sub"));
    Click(Node(QStringLiteral("A")));
    ASSERT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("A")));

    // Limits the filter to one creation, so the rebuild that shows late.bmp makes no further
    // change when it meets "sub" again.
    bool created = false;
    // A copy of the fixture's filter. The replacement below passes each folder on to it, so names
    // are still counted and accepted as before.
    const auto filter = tree.OnAddFolder;
    // Installed after the folders are expanded and the click is done, so that late.bmp is created
    // during the update started below and not during those first listings.
    tree.OnAddFolder = [&](TShellTreeView* sender, TShellFolder* folder, bool& canAdd) {
        // While the folder's entries are offered to the filter: it is read.
        if (!created && folder->DisplayName() == QStringLiteral("sub")) {
            created = true;
            MakeFile(QStringLiteral("A/late.bmp"));
        }
        filter(sender, folder, canAdd);
    };
    // With ChangeReport the first update starts from a file on disk. With RebuildCall no file
    // changes before the filter runs, so late.bmp is the sole change that can be reported.
    if (GetParam() == RebuildCause::ChangeReport)
        MakeFile(QStringLiteral("A/trigger.bmp"));
    else
        tree.Nodes().Relist(Node(QStringLiteral("A")));

    ASSERT_TRUE(WaitFor([&] { return created && Node(QStringLiteral("A/late.bmp")) != nullptr; }));
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("A")));
    EXPECT_TRUE(IsExpanded(Node(QStringLiteral("A/sub"))));
    EXPECT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("A")));
}

// The last argument names each case, which gives tests such as
// Causes/ChangeDuringRebuild.IsShownByAnotherRebuild/ChangeReport in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Causes, ChangeDuringRebuild,
                         ::testing::Values(RebuildCause::ChangeReport, RebuildCause::RebuildCall),
                         [](const ::testing::TestParamInfo<RebuildCause>& tested) {
                             return tested.param == RebuildCause::ChangeReport ? "ChangeReport" : "RebuildCall";
                         });

// Has no check after the destruction: it passes when nothing touches the destroyed tree. The ten
// rounds wait 0 to 9 milliseconds, so the tree can die at different stages of the report and the
// rebuild.
TEST_F(Watch, ATreeDestroyedWithARebuildPendingStopsCleanly) {
    for (int round = 0; round < 10; ++round) {
        // A tree of its own, since the fixture's tree lives until the test object is destroyed.
        auto other = std::make_unique<TShellTreeView>();
        other->OnAddFolder = AddFolderIfBitmapOrFolder;
        other->Nodes().SetRootFolder(PathOf(QStringLiteral("A")));
        other->Build();
        ASSERT_EQ(other->Watch().Folder(), PathOf(QStringLiteral("A")));
        // Each round uses a new name, because writing to a file that exists would not be a
        // creation.
        MakeFile(QStringLiteral("A/round%1.bmp").arg(round));
        QTest::qWait(round);  // from no time to a few milliseconds for the report to arrive
        other.reset();
        // Delivers what is still queued while the test runs, so that a late call into the
        // destroyed tree would show here and not in some later test.
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace korvanix::test
