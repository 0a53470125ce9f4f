// The tree's item model as Qt's views rely on it: persistent indexes (the
// selection, the menu's target, expanded rows) follow their nodes through
// listings, moves and removals. (Qt's model checker watches every tree test;
// see TreeFixture.h.)
#include <gtest/gtest.h>

#include <QFile>
#include <QPersistentModelIndex>

#include "tests/tree/TreeFixture.h"

namespace korvanix::test {
namespace {

class ItemModel : public TreeTest {
protected:
    void SetUp() override {
        MakeNumberedBitmaps(QStringLiteral("big"), 40);
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome_); }

    QByteArray savedDataHome_;
};

TEST_F(ItemModel, PersistentIndexesFollowTheirNodes) {
    ShowTree();
    TShellTreeNode* big = ExpandedNode(QStringLiteral("big"));
    ASSERT_NE(big, nullptr);
    Click(big);  // watched: each change below is read through the watch
    TShellTreeNode* staying = Node(QStringLiteral("big/b30.bmp"));
    TShellTreeNode* renamed = Node(QStringLiteral("big/b02.bmp"));
    const QPersistentModelIndex stayingRow(IndexOf(staying));
    const QPersistentModelIndex renamedRow(IndexOf(renamed));
    const QPersistentModelIndex goneRow(IndexOf(Node(QStringLiteral("big/b05.bmp"))));
    const QPersistentModelIndex trashedRow(IndexOf(Node(QStringLiteral("big/b06.bmp"))));

    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("big/b05.bmp"))));
    MakeFile(QStringLiteral("big/b00.bmp"));  // a new row above the others
    tree.Commands().Rename(renamed, QStringLiteral("b99.bmp"));
    ASSERT_TRUE(WaitFor([&] {
        return big->Child(big->ChildCount() - 1) == renamed && Node(QStringLiteral("big/b00.bmp")) != nullptr &&
               Node(QStringLiteral("big/b05.bmp")) == nullptr;
    })) << "the renamed node goes to its sorted place";
    tree.Commands().Run(TShellCommand::MoveToTrash, Node(QStringLiteral("big/b06.bmp")));

    EXPECT_EQ(TShellNodeModel::NodeAt(stayingRow), staying);
    EXPECT_EQ(stayingRow.row(), staying->Row());
    EXPECT_EQ(TShellNodeModel::NodeAt(renamedRow), renamed);
    EXPECT_EQ(renamedRow.row(), big->ChildCount() - 1);
    EXPECT_FALSE(goneRow.isValid()) << "the row of an entry gone from disk goes with it";
    EXPECT_FALSE(trashedRow.isValid()) << "the row of a trashed entry goes with it";
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

}  // namespace
}  // namespace korvanix::test
