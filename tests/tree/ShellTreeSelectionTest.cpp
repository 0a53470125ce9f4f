// Selecting nodes with the mouse and the keyboard, and what reaches the
// selection rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "tests/tree/TreeFixture.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix::test {

// Checks how clicks, arrow keys and context menus affect the selection, and which paths and
// changes get recorded as a result. Clicks and keys act on the tree directly. A right click
// instead runs the menu's own event loop and returns once the menu has closed, so menu tests set
// up a MenuDriver first and read the outcome afterwards. Two of them refresh the folder while the
// menu is open, which replaces the nodes, and therefore judge the outcome by path or text.
class Selection : public TreeTest {
protected:
    void SetUp() override {
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
            MakeFile(QString::fromLatin1(name));
        MakeFolder(QStringLiteral("folder"));
        ShowTree();
    }
};

TEST_F(Selection, ClickingABitmapHandsOverItsPathOnce) {
    Click(Node(QStringLiteral("b.bmp")));
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("b.bmp"))});
    Click(Node(QStringLiteral("b.bmp")));
    EXPECT_EQ(loads.size(), 1) << "re-clicking the selected node loads nothing";
    Click(Node(QStringLiteral("a.bmp")));
    // Going back to b.bmp loads it again: a load follows each change of selection, not each new
    // file, hence b, a, b.
    Click(Node(QStringLiteral("b.bmp")));
    EXPECT_EQ(loads, (QStringList{PathOf("b.bmp"), PathOf("a.bmp"), PathOf("b.bmp")}));
    EXPECT_TRUE(tree.Watch().Folder().isEmpty()) << "a file is not watched";
}

TEST_F(Selection, ArrowKeysLoadEachBitmapInTurn) {
    tree.setFocus();
    ASSERT_EQ(Current(), Top());
    // Four steps down from the top node reach folder, a.bmp, b.bmp and c.bmp. The folder counts as
    // a change but adds no load, so 4 changes go with 3 loads.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(loads, (QStringList{PathOf("a.bmp"), PathOf("b.bmp"), PathOf("c.bmp")}));
    EXPECT_EQ(changes, 4) << "folder, then the three bitmaps";
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(loads.last(), PathOf(QStringLiteral("b.bmp")));
}

// Acts on the next context menu that pops up, then makes sure it closes, so
// a test never hangs in the menu's own event loop.
class MenuDriver {
public:
    // Create the driver before the right click: the test is then stuck in the menu's loop, and
    // this timer is what still gets to run there.
    explicit MenuDriver(std::function<void(QMenu*)> act) : act_(std::move(act)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // Null while no popup is open or the popup is not a menu; the next tick, 10 ms later,
            // looks again.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            // The action runs for the first menu only; a later tick just closes whatever menu is
            // open.
            if (!acted_) {
                acted_ = true;
                act_(menu);
            }
            // The action may have closed the menu already by choosing a command.
            if (menu->isVisible())
                menu->close();
        });
        timer_.start();
    }

private:
    std::function<void(QMenu*)> act_;
    bool acted_ = false;
    // As the last member it is destroyed first, so no tick can reach act_ or acted_ after they are
    // gone.
    QTimer timer_;
};

// Picks the menu's command of this text by keyboard.
void Choose(QMenu* menu, const QString& text) {
    // The text must match exactly; without a match the active action stays as it was.
    for (QAction* action : menu->actions())
        if (action->text() == text)
            menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

TEST_F(Selection, RightClickSelectsNothingLoadsNothingAndOpensTheMenu) {
    Click(Node(QStringLiteral("a.bmp")));
    // The click on a.bmp recorded a load and a change, so both are reset to leave only what the
    // right click causes.
    loads.clear();
    changes = 0;
    QStringList menuTexts;
    QString selectedWhileMenuShown;
    // Chooses nothing, so the driver closes the menu without running a command.
    MenuDriver driver([&](QMenu* menu) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                menuTexts << action->text();
        selectedWhileMenuShown = Current()->Text();
    });
    RightClick(Node(QStringLiteral("c.bmp")));
    EXPECT_EQ(menuTexts, (QStringList{"Open", "Copy", "Paste", "Rename", "Move to Trash"}));
    EXPECT_EQ(selectedWhileMenuShown, QStringLiteral("a.bmp"));
    EXPECT_EQ(Current(), Node(QStringLiteral("a.bmp")));
    EXPECT_TRUE(loads.isEmpty());
    EXPECT_EQ(changes, 0);
}

TEST_F(Selection, AMenuCommandActsOnTheRightClickedNode) {
    Click(Node(QStringLiteral("a.bmp")));
    // a.bmp stays selected while the menu belongs to c.bmp, so the copied URL tells which of the
    // two the command used.
    MenuDriver driver([](QMenu* menu) { Choose(menu, QStringLiteral("Copy")); });
    RightClick(Node(QStringLiteral("c.bmp")));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(PathOf("c.bmp"))});
    EXPECT_EQ(tree.Path(), PathOf(QStringLiteral("a.bmp"))) << "after the command the selection counts again";
}

// While the menu is open the folder is refreshed, which replaces every node
// in it; the chosen command still acts on the entry the menu was opened for.
TEST_F(Selection, AMenuCommandChosenAfterARefreshActsOnTheSameEntry) {
    // Whatever is found on the clipboard later must come from this test's own Copy.
    QApplication::clipboard()->clear();
    MenuDriver copyAfterRefresh([this](QMenu* menu) {
        // A failed ASSERT leaves only this lambda; the driver still closes the menu, and the
        // checks below then fail.
        ASSERT_TRUE(Refresh(Top()));
        Choose(menu, QStringLiteral("Copy"));
    });
    RightClick(Node(QStringLiteral("c.bmp")));
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->urls(), QList<QUrl>{QUrl::fromLocalFile(PathOf("c.bmp"))});
}

TEST_F(Selection, RenameChosenAfterARefreshEditsTheSameEntry) {
    MenuDriver renameAfterRefresh([this](QMenu* menu) {
        ASSERT_TRUE(Refresh(Top()));
        Choose(menu, QStringLiteral("Rename"));
    });
    RightClick(Node(QStringLiteral("b.bmp")));
    // No wait is needed: the command has run and opened the editor by the time RightClick returns.
    auto* editor = tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("b.bmp"));
}

// A failure box shown by the change handler (a nested event loop) runs once
// the click has been handled, and the tree is left as the click made it.
TEST_F(Selection, ABoxShownByTheChangeHandlerLeavesTheTreeUsable) {
    int boxes = 0;
    // Replaces the fixture's handler, so loads is filled only by the branch below, and b.bmp never
    // gets into it.
    tree.OnChange = [&](TShellTreeView* sender, TShellTreeNode*) {
        const std::optional<QString> path = SelectedNonFolderPath(*sender);
        if (path && path->endsWith(QStringLiteral("b.bmp"))) {
            ++boxes;
            QEventLoop box;
            // Armed before exec, the zero timer ends the nested loop; without it the test would
            // block there.
            QTimer::singleShot(0, &box, &QEventLoop::quit);
            box.exec();
        } else if (path) {
            loads << *path;
        }
    };
    Click(Node(QStringLiteral("b.bmp")));
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Current(), Node(QStringLiteral("b.bmp")));
    EXPECT_TRUE(IsSelected(Node(QStringLiteral("b.bmp"))));
    // The selection must move completely: c.bmp is loaded and selected, and b.bmp is no longer
    // selected.
    Click(Node(QStringLiteral("c.bmp")));
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("c.bmp"))});
    EXPECT_TRUE(IsSelected(Node(QStringLiteral("c.bmp"))));
    EXPECT_FALSE(IsSelected(Node(QStringLiteral("b.bmp"))));
}

}  // namespace korvanix::test
