// What a folder's listing shows: the filter, hidden entries, the order and
// the children mark.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QFile>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellNodeModel.h"

namespace korvanix::test {

using Listing = TreeTest;

// The folder pictures.bmp is listed for being a folder, while "bmp" without a dot and names that
// merely contain .bmp are turned away.
TEST_F(Listing, ShowsFoldersAndBitmapNamesOnly) {
    for (const char* name : {"photo.bmp", "PHOTO.BMP", "photo.Bmp", "photo.bmp.txt", "photo.bmpx", "bmp", "notes.txt"})
        MakeFile(QString::fromLatin1(name));
    MakeFolder(QStringLiteral("pictures.bmp"));
    MakeFolder(QStringLiteral("docs"));
    ShowTree();

    // The three spellings of photo.bmp are equal when case is ignored, so the tie falls to the
    // exact characters, where capitals come first: P before p, then B before b.
    const QStringList listed = ChildNames(Top());
    EXPECT_EQ(listed, (QStringList{"docs", "pictures.bmp", "PHOTO.BMP", "photo.Bmp", "photo.bmp"}));
    EXPECT_TRUE(Node(QStringLiteral("pictures.bmp"))->IsFolder());
    // The filter was asked once about every visible entry.
    for (const char* name : {"photo.bmp.txt", "bmp", "notes.txt", "docs"})
        EXPECT_EQ(Offered(QString::fromLatin1(name)), 1) << name;
}

// A folder larger than one batch shows every admitted entry once, in order,
// the filter asked once about each, and its busy marker goes at the end.
TEST_F(Listing, AFolderLargerThanABatchIsShownWholeAndInOrder) {
    // Every bitmap has a text file beside it. With a batch of 100 this would be 201 bitmaps, 201
    // text files and "sub", 403 entries in all, so the folder can't fit in one batch or end
    // exactly on a batch's edge.
    const int bitmaps = int(2 * kListingBatch) + 1;
    MakeFolder(QStringLiteral("big/sub"));
    for (int i = 0; i < bitmaps; ++i) {
        MakeFile(QStringLiteral("big/b%1.bmp").arg(i));
        MakeFile(QStringLiteral("big/t%1.txt").arg(i));
    }
    ShowTree();
    TShellTreeNode* big = ExpandedNode(QStringLiteral("big"));
    ASSERT_NE(big, nullptr);

    EXPECT_FALSE(TShellNodeModel::IsBeingListed(big));
    const QStringList names = ChildNames(big);
    ASSERT_EQ(names.size(), bitmaps + 1);
    EXPECT_EQ(names.first(), QStringLiteral("sub"));
    // Index 0 is taken by "sub". Comparing with the counter also proves the natural order across
    // batches: b2 must come before b10.
    for (int i = 0; i < bitmaps; ++i)
        ASSERT_EQ(names[i + 1], QStringLiteral("b%1.bmp").arg(i)) << i;
    EXPECT_EQ(Offered(QStringLiteral("t0.txt")) + Offered(QStringLiteral("b0.bmp")), 2);
    EXPECT_TRUE(IsExpanded(big));
}

// The name alone would pass as a bitmap. One selection change, no load and a watch on the path
// show that it is treated as a folder throughout.
TEST_F(Listing, SelectingAFolderNamedLikeABitmapLoadsNothing) {
    MakeFolder(QStringLiteral("pictures.bmp"));
    MakeFile(QStringLiteral("pictures.bmp/inside.bmp"));
    ShowTree();
    Click(Node(QStringLiteral("pictures.bmp")));
    EXPECT_EQ(Current(), Node(QStringLiteral("pictures.bmp")));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(tree.Watch().Folder(), PathOf(QStringLiteral("pictures.bmp")));
}

TEST_F(Listing, LeavesOutDotNamesAndNamesInTheHiddenList) {
    MakeFile(QStringLiteral("visible.bmp"));
    MakeFile(QStringLiteral(".secret.bmp"));
    MakeFile(QStringLiteral(".bmp"));
    MakeFolder(QStringLiteral(".config"));
    MakeFile(QStringLiteral("listed.bmp"));
    MakeFolder(QStringLiteral("listed folder"));
    // One name per line, taken whole: "listed folder" keeps its space and hides the folder of that
    // name.
    MakeFile(QStringLiteral(".hidden"), "listed.bmp\nlisted folder\n");
    ShowTree();
    EXPECT_EQ(ChildNames(Top()), QStringList{"visible.bmp"});
    EXPECT_EQ(Offered(QStringLiteral("listed.bmp")) + Offered(QStringLiteral(".secret.bmp")), 0)
        << "hidden entries are not even offered to the filter";
}

TEST_F(Listing, AHiddenListThatIsNoFileIsIgnoredWithoutWaiting) {
    // A pipe with no writer: opening it for reading the ordinary way never returns.
    MakeFolder(QStringLiteral("f"));
    MakeFile(QStringLiteral("f/x.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(QStringLiteral("f/.hidden"))).constData(), 0600), 0);
    ShowTree();
    TShellTreeNode* folder = Node(QStringLiteral("f"));
    ASSERT_NE(folder, nullptr);
    // The mark is there before the folder is opened, so the pipe must not hold up the probe; the
    // expansion below then puts the listing to the same test.
    EXPECT_TRUE(HasChildrenMark(folder));
    ExpandedNode(QStringLiteral("f"));
    EXPECT_EQ(ChildNames(folder), QStringList{"x.bmp"});
}

// Digits compare as numbers, so beta9 precedes beta10 and img2, Img3, img10 follow in turn. Plain
// character order would put Img3 first and img10 before img2.
TEST_F(Listing, SortsFoldersFirstThenFilesInNaturalCaseInsensitiveOrder) {
    for (const char* name : {"img10.bmp", "img2.bmp", "Img3.bmp", "b.bmp", "A.bmp"})
        MakeFile(QString::fromLatin1(name));
    for (const char* name : {"zeta", "Alpha", "beta10", "beta9"})
        MakeFolder(QString::fromLatin1(name));
    ShowTree();
    EXPECT_EQ(ChildNames(Top()),
              (QStringList{"Alpha", "beta9", "beta10", "zeta", "A.bmp", "b.bmp", "img2.bmp", "Img3.bmp", "img10.bmp"}));
}

struct MarkCase {
    const char* what;
    std::vector<const char*> files;  // inside the folder "f"; ".hidden" lists b.bmp
    // What the probe finds without asking the filter, so it can be true for a folder that turns
    // out to show nothing.
    bool markBeforeExpanding;
    // Counts the entries left once hidden names and names the filter rejects are gone.
    int childrenAfterExpanding;
};

class ChildrenMark : public TreeTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ChildrenMark, FollowsTheProbeThenTheFilteredChildren) {
    MakeFolder(QStringLiteral("f"));
    for (const char* file : GetParam().files) {
        const QString name = QString::fromLatin1(file);
        // Only .hidden needs real content: it names b.bmp, so the folder that holds both has no
        // visible entry and starts without a mark.
        MakeFile(QStringLiteral("f/") + name, name == QStringLiteral(".hidden") ? "b.bmp\n" : "BM");
    }
    ShowTree();
    TShellTreeNode* folder = Node(QStringLiteral("f"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(HasChildrenMark(folder), GetParam().markBeforeExpanding) << GetParam().what;
    EXPECT_EQ(folder->ChildCount(), 0) << "children are listed on the first expansion only";
    ExpandedNode(QStringLiteral("f"));
    EXPECT_EQ(folder->ChildCount(), GetParam().childrenAfterExpanding) << GetParam().what;
    EXPECT_EQ(HasChildrenMark(folder), GetParam().childrenAfterExpanding > 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Folders, ChildrenMark,
                         ::testing::Values(MarkCase{"empty", {}, false, 0},
                                           MarkCase{"only hidden entries", {".a.bmp", ".hidden", "b.bmp"}, false, 0},
                                           MarkCase{"only other files", {"readme.txt", "photo.png"}, true, 0},
                                           MarkCase{"a bitmap", {"readme.txt", "photo.bmp"}, true, 1}));

}  // namespace korvanix::test
