/*
 * Drives a real tree view over a temporary folder and records what it does. The constructor binds
 * the tree's three callbacks to counters and lists, ShowTree builds and shows the tree and then
 * resets the selection records, and the helpers act on it with mouse events or commands. Folders
 * are listed asynchronously, so helpers that start a listing or a paste run the event loop through
 * WaitFor until it has ended. Tests therefore make their files first, then show the tree, then
 * act.
 */
#include "tests/tree/TreeFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QTest>

#include "ui/tree/ShellFolder.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix::test {

TreeTest::TreeTest() {
    tree.OnAddFolder = [this](TShellTreeView* sender, TShellFolder* folder, bool& canAdd) {
        ++offered[folder->DisplayName()];
        AddFolderIfBitmapOrFolder(sender, folder, canAdd);
    };
    // Counts each selection change, but records a path just for non-folders: picking a folder
    // raises `changes` and leaves `loads` as it was.
    tree.OnChange = [this](TShellTreeView* sender, TShellTreeNode*) {
        ++changes;
        if (const std::optional<QString> path = SelectedNonFolderPath(*sender))
            loads << *path;
    };
    tree.OnFailure = [this](TShellTreeView*, const QString& message) { failures << message; };
}

TreeTest::~TreeTest() {
    EXPECT_TRUE(checker_.Faults().isEmpty()) << checker_.Faults().join(u'\n').toStdString();
}

QString TreeTest::PathOf(const QString& relative) const {
    return relative.isEmpty() ? Root() : Root() + u'/' + relative;
}

void TreeTest::MakeFile(const QString& relative, const QByteArray& content) {
    QFile file(PathOf(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
    file.write(content);
}

void TreeTest::MakeFolder(const QString& relative) {
    ASSERT_TRUE(QDir().mkpath(PathOf(relative)));
}

void TreeTest::MakeNumberedBitmaps(const QString& folder, int count) {
    MakeFolder(folder);
    // Padded to two digits, so 1 gives b01.bmp and 40 gives b40.bmp, and name order equals number
    // order up to 99.
    for (int i = 1; i <= count; ++i)
        MakeFile(folder + QStringLiteral("/b%1.bmp").arg(i, 2, 10, QChar(u'0')));
}

void TreeTest::ShowTree() {
    tree.resize(260, 180);
    tree.Nodes().SetRootFolder(Root());
    tree.Build();
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    ASSERT_TRUE(TopListed());
    loads.clear();
    changes = 0;
}

bool TreeTest::TopListed() {
    return WaitFor([this] { return !TShellNodeModel::IsBeingListed(Top()); });
}

TShellTreeNode* TreeTest::Node(const QString& relative) const {
    return tree.Nodes().FindNode(PathOf(relative));
}

TShellTreeNode* TreeTest::ExpandedNode(const QString& relative) {
    TShellTreeNode* node = Node(relative);
    // A path without a built node gives null and no failure here, so the caller has to notice it.
    if (node != nullptr) {
        tree.Nodes().Expand(node);
        EXPECT_TRUE(WaitFor([node] { return !TShellNodeModel::IsBeingListed(node); })) << relative.toStdString();
    }
    return node;
}

QStringList TreeTest::ChildNames(const TShellTreeNode* node) {
    QStringList names;
    for (int i = 0; node != nullptr && i < node->ChildCount(); ++i)
        names << node->Child(i)->Text();
    return names;
}

void TreeTest::Click(TShellTreeNode* node, Qt::MouseButton button) {
    // The click goes to the centre of the node's row, which must lie inside the viewport to be
    // hit.
    ScrollTo(node);
    QTest::mouseClick(tree.viewport(), button, Qt::NoModifier, RectOf(node).center());
}

void TreeTest::RightClick(TShellTreeNode* node) {
    Click(node, Qt::RightButton);
    const QPoint at = RectOf(node).center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &request);
}

bool TreeTest::Refresh(TShellTreeNode* node) {
    bool applied = false;
    tree.Nodes().Relist(node, [&applied] { applied = true; });
    return WaitFor([&applied] { return applied; });
}

bool TreeTest::Paste(TShellTreeNode* node) {
    // Shared with the callback, so the flag still exists if the paste ends after the wait has
    // given up.
    auto finished = std::make_shared<bool>(false);
    tree.Commands().Run(TShellCommand::Paste, node, [finished] { *finished = true; });
    return WaitFor([finished] { return *finished; });
}

bool TreeTest::WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

}  // namespace korvanix::test
