// The desktop at the top of the tree, and its removable volumes.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "ui/tree/ShellDesktop.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellFolderWatch.h"
#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix::test {

TEST(RemovableMounts, TakesMountPointsUnderTheMediaFoldersOnce) {
    // Mount tables write a space as the octal escape \040, so the first stick must come back as
    // "USB STICK". The bare /mnt and /media are not below a media folder, /mediaextra only begins
    // with the same letters, and /mnt/backup is listed twice but taken once. The result keeps the
    // order of the table.
    const QByteArray table =
        "/dev/vda / ext4 rw 0 0\n"
        "/dev/sdb1 /media/user/USB\\040STICK vfat rw 0 0\n"
        "/dev/sdc1 /run/media/user/CARD exfat rw 0 0\n"
        "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
        "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
        "tmpfs /mnt tmpfs rw 0 0\n"
        "tmpfs /media tmpfs rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sde1 /mediaextra ext4 rw 0 0\n";
    const std::vector<QString> points = RemovableMountPoints(table);
    EXPECT_EQ(points, (std::vector<QString>{QStringLiteral("/media/user/USB STICK"),
                                            QStringLiteral("/run/media/user/CARD"), QStringLiteral("/mnt/backup")}));
}

TEST(DesktopTopNode, IsTheOnlyTopNodeExpandedAndSelectedAndLoadsNothing) {
    TShellTreeView tree;
    QStringList loads;
    int changes = 0;
    TShellTreeNode* changedTo = nullptr;
    // The handlers are set before Build, as Build itself selects the top node and the change is
    // counted from there.
    tree.OnAddFolder = AddFolderIfBitmapOrFolder;
    tree.OnChange = [&](TShellTreeView* sender, TShellTreeNode* node) {
        ++changes;
        changedTo = node;
        // The desktop has no path of a file to give, so selecting it must add nothing to loads.
        if (auto path = SelectedNonFolderPath(*sender))
            loads << *path;
    };
    tree.Build();

    ASSERT_EQ(tree.Nodes().rowCount(), 1);
    TShellTreeNode* top = tree.Nodes().Top();
    EXPECT_TRUE(TShellNodeModel::IsBeingListed(top)) << "the desktop is read away from the window thread";
    // The children are known only once the listing has been handed back, which needs events
    // handled; everything below relies on it.
    ASSERT_TRUE(QTest::qWaitFor([top] { return !TShellNodeModel::IsBeingListed(top); }));
    EXPECT_EQ(top->Text(), QStringLiteral("Desktop"));
    EXPECT_FALSE(tree.rootIsDecorated());
    EXPECT_TRUE(tree.isExpanded(tree.Nodes().IndexOf(top)));
    EXPECT_EQ(TShellNodeModel::NodeAt(tree.currentIndex()), top);
    // Still one change after the listing has arrived: filling in the children must not select the
    // top node a second time.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changedTo, top);
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_TRUE(tree.Path().isEmpty());
    EXPECT_TRUE(tree.Watch().Folder().isEmpty()) << "the desktop has no path to watch";

    QStringList childPaths;
    for (int i = 0; i < top->ChildCount(); ++i) {
        childPaths << top->Child(i)->PathName();
        EXPECT_TRUE(top->Child(i)->IsFolder());
    }
    // value(0) gives an empty string for an empty list, so a desktop without children fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(childPaths.value(0), QDir::homePath());
    EXPECT_TRUE(childPaths.contains(QStringLiteral("/")));
    EXPECT_EQ(tree.Nodes().FindNode(QStringLiteral("/"))->Text(), QStringLiteral("/"));
    EXPECT_TRUE(HasChildrenMark(tree.Nodes().FindNode(QStringLiteral("/"))));
}

}  // namespace korvanix::test
