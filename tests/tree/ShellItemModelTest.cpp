// The tree's item model as Qt's views rely on it: every change of the nodes
// is announced with consistent signals, so that Qt's own model checker finds
// nothing wrong, and persistent indexes (the selection, the menu's target,
// expanded rows) follow their nodes through listings, moves and removals.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QFile>
#include <QPersistentModelIndex>
#include <QStringList>

#include "tests/tree/TreeFixture.h"

namespace korvanix::test {
namespace {

// Collects what Qt's model checker reports while it is alive.
class CheckerReports {
public:
    CheckerReports() : previous_(qInstallMessageHandler(&Collect)) { Reports().clear(); }
    ~CheckerReports() { qInstallMessageHandler(previous_); }
    CheckerReports(const CheckerReports&) = delete;
    CheckerReports& operator=(const CheckerReports&) = delete;

    static QStringList& Reports() {
        static QStringList reports;
        return reports;
    }

private:
    static void Collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category != nullptr && QByteArray(context.category).startsWith("qt.modeltest"))
            Reports() << message;
    }

    QtMessageHandler previous_;
};

class ItemModel : public TreeTest {
protected:
    void SetUp() override {
        MakeNumberedBitmaps(QStringLiteral("big"), 40);
        MakeNumberedBitmaps(QStringLiteral("big/sub"), 2);
        MakeNumberedBitmaps(QStringLiteral("other"), 1);
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", savedDataHome_); }

    QByteArray savedDataHome_;
};

TEST_F(ItemModel, QtsModelCheckerFindsNothingThroughListingsChangesAndCommands) {
    const CheckerReports reports;
    const QAbstractItemModelTester checker(&tree.Nodes(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ShowTree();
    ASSERT_NE(ExpandedNode(QStringLiteral("big")), nullptr);
    ASSERT_NE(ExpandedNode(QStringLiteral("big/sub")), nullptr);
    Click(Node(QStringLiteral("big")));

    // Changes by another program, read through the watch.
    MakeFile(QStringLiteral("big/b15a.bmp"));
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("big/b10.bmp"))));
    ASSERT_TRUE(WaitFor([&] {
        return Node(QStringLiteral("big/b15a.bmp")) != nullptr && Node(QStringLiteral("big/b10.bmp")) == nullptr;
    }));
    // The tree's own commands: a rename in place, then the move into the
    // sorted place it causes, and a move to the trash.
    TShellTreeNode* big = Node(QStringLiteral("big"));
    TShellTreeNode* renamed = Node(QStringLiteral("big/b01.bmp"));
    tree.Commands().Rename(renamed, QStringLiteral("b99.bmp"));
    ASSERT_TRUE(WaitFor([&] { return big->Child(big->ChildCount() - 1) == renamed; }));
    ASSERT_TRUE(Refresh(Top()));
    tree.Commands().Run(TShellCommand::MoveToTrash, Node(QStringLiteral("big/b20.bmp")));
    ASSERT_EQ(Node(QStringLiteral("big/b20.bmp")), nullptr);
    // Closed, changed meanwhile, and opened again.
    SetExpanded(Node(QStringLiteral("big")), false);
    MakeFile(QStringLiteral("big/b50.bmp"));
    SetExpanded(Node(QStringLiteral("big")), true);
    ASSERT_TRUE(WaitFor([&] { return Node(QStringLiteral("big/b50.bmp")) != nullptr; }));
    // A build afresh replaces every node.
    tree.Build();
    ASSERT_TRUE(TopListed());
    ASSERT_NE(ExpandedNode(QStringLiteral("other")), nullptr);

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_TRUE(CheckerReports::Reports().isEmpty()) << CheckerReports::Reports().join(u'\n').toStdString();
}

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
