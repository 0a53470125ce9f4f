// A file tree rooted at a temporary folder, with the program's filter and
// selection rule bound as the main window binds them: the paths the rule
// hands over are kept in `loads`, the texts the tree reports in `failures`.
// Qt's model checker watches the tree's item model all along; a test fails
// when it found anything wrong.
#pragma once

#include <functional>

#include <QAbstractItemView>
#include <QHash>
#include <QModelIndex>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include "tests/tree/ModelChecker.h"
#include "ui/tree/ShellFolderWatch.h"
#include "ui/tree/ShellNodeCommands.h"
#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"

// Readable values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '[' << texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace korvanix::test {

class TreeTest : public ::testing::Test {
protected:
    TreeTest();
    ~TreeTest() override;

    QString Root() const { return dir_.path(); }
    QString PathOf(const QString& relative) const;
    void MakeFile(const QString& relative, const QByteArray& content = "BM");
    void MakeFolder(const QString& relative);
    // The folder, with bitmaps b01.bmp, b02.bmp ... up to `count` in it.
    void MakeNumberedBitmaps(const QString& folder, int count);

    // Roots the tree at the temporary folder and shows it, small enough to scroll.
    void ShowTree();
    // Waits until the top node's children, read on a worker, have arrived.
    bool TopListed();
    // The built node for a path relative to the root ("" for the root).
    TShellTreeNode* Node(const QString& relative) const;
    // Expands the node and waits until its children have been listed.
    TShellTreeNode* ExpandedNode(const QString& relative);
    static QStringList ChildNames(const TShellTreeNode* node);

    // The view's state of a node, and what a user does to it.
    TShellTreeNode* Top() const { return tree.Nodes().Top(); }
    TShellTreeNode* Current() const { return TShellNodeModel::NodeAt(tree.currentIndex()); }
    // Makes the node the current one, as a user's pick would; null clears it.
    void Select(TShellTreeNode* node) { tree.setCurrentIndex(IndexOf(node)); }
    QModelIndex IndexOf(const TShellTreeNode* node) const { return tree.Nodes().IndexOf(node); }
    bool IsExpanded(const TShellTreeNode* node) const { return tree.isExpanded(IndexOf(node)); }
    void SetExpanded(const TShellTreeNode* node, bool open) { tree.setExpanded(IndexOf(node), open); }
    bool IsSelected(const TShellTreeNode* node) const { return tree.selectionModel()->isSelected(IndexOf(node)); }
    QRect RectOf(const TShellTreeNode* node) const { return tree.visualRect(IndexOf(node)); }
    void ScrollTo(const TShellTreeNode* node, QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible) {
        tree.scrollTo(IndexOf(node), hint);
    }

    void Click(TShellTreeNode* node, Qt::MouseButton button = Qt::LeftButton);
    // A right-click as the desktop delivers it: the button, then the context
    // menu request at the same place.
    void RightClick(TShellTreeNode* node);
    // Lists the node's folder again (as F5 does) and waits until its children
    // are up to date.
    bool Refresh(TShellTreeNode* node);
    // Pastes into the node and waits until the paste has finished.
    bool Paste(TShellTreeNode* node);
    // How often the filter was asked about a name.
    int Offered(const QString& name) const { return offered.value(name); }
    // Processes events until the condition holds, at most five seconds.
    static bool WaitFor(const std::function<bool()>& condition);

    QTemporaryDir dir_;
    korvanix::TShellTreeView tree;
    TModelChecker checker_{&tree.Nodes()};
    QStringList loads;
    QStringList failures;
    QHash<QString, int> offered;
    int changes = 0;
};

}  // namespace korvanix::test
