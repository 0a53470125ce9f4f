// Renaming in place: the editing gestures, the rename itself, its refusals
// and the failure text.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "failure/Messages.h"
#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellRename.h"

namespace korvanix::test {

// Renames tree nodes that stand for files on disk and checks that the disk, the node's text and
// the recorded failures agree afterwards. Some tests go through the in-place editor, opened by the
// Rename command or a click and committed with Return, while others hand a name straight to
// Commands().Rename. Every test starts with taken.bmp selected and the records emptied, so exact
// comparisons of loads and failures cover its own actions alone. Commit and closing happen in
// later events, so tests that use the editor must wait before looking at the result.
class Rename : public TreeTest {
protected:
    void SetUp() override {
        // The two files differ in content, so a later read shows which of them now sits under a
        // name.
        MakeFile(QStringLiteral("a.bmp"), "original a");
        MakeFile(QStringLiteral("taken.bmp"), "original taken");
        MakeFolder(QStringLiteral("dir"));
        MakeFile(QStringLiteral("dir/inside.bmp"));
        ShowTree();
        // A selected file keeps the root unwatched, so no rebuild interferes.
        Click(Node(QStringLiteral("taken.bmp")));
        // The click above has already recorded a load, which would upset the exact lists compared
        // later.
        loads.clear();
        failures.clear();
    }

    // Null while no editor is open. The view owns the widget and deletes it on closing, so ask
    // again after events have run.
    QLineEdit* Editor() const { return tree.viewport()->findChild<QLineEdit*>(); }

    // Returns once the editor is gone, whether the name was accepted or refused. A failed ASSERT
    // leaves this helper only, and the calling test carries on.
    void EditAndConfirm(TShellTreeNode* node, const QString& typed) {
        tree.Commands().Run(TShellCommand::Rename, node);
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits, then closes the editor, from its next events.
        const QPointer<QLineEdit> closing(editor);
        ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    }

    // A file that can't be opened reads as empty, so comparing with non-empty content also proves
    // that the file exists.
    static QByteArray Content(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(Rename, AConfirmedEditRenamesTheFileAndTheNodeStaysUntilItsFolderIsRebuilt) {
    TShellTreeNode* node = Node(QStringLiteral("a.bmp"));
    EditAndConfirm(node, QStringLiteral("a.txt"));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("a.bmp"))));
    EXPECT_EQ(Content(PathOf(QStringLiteral("a.txt"))), "original a");
    EXPECT_EQ(node->Text(), QStringLiteral("a.txt"));
    EXPECT_EQ(Node(QStringLiteral("a.txt")), node) << "neither filtered nor sorted again";

    // The selection was on taken.bmp, so this click is a change, and the path it hands over must
    // already carry the new name.
    Click(node);
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("a.txt"))});

    // A refresh lists the folder anew and drops a.txt, so from here on the entry is looked up by
    // name and the old pointer is left alone.
    ASSERT_TRUE(Refresh(Top()));
    EXPECT_EQ(Node(QStringLiteral("a.txt")), nullptr);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Rename, AnEditInProgressSurvivesARefreshOfItsFolder) {
    tree.setFocus();
    tree.Commands().Run(TShellCommand::Rename, Node(QStringLiteral("a.bmp")));
    ASSERT_NE(Editor(), nullptr);
    Editor()->setText(QStringLiteral("half typed"));
    // Position 4 lies between "half" and " typed". Setting the text leaves the cursor at the end,
    // at 10, so an editor that was merely refilled would fail the check below.
    Editor()->setCursorPosition(4);

    MakeFile(QStringLiteral("appeared.bmp"));
    ASSERT_TRUE(Refresh(Top()));
    // An editor closed with a deferred delete is still a child of the viewport until this runs,
    // and Editor() could return it by mistake.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // editors closed meanwhile
    ASSERT_NE(Node(QStringLiteral("appeared.bmp")), nullptr) << "the folder was listed again";
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr) << "the editor stays open";
    EXPECT_EQ(editor->text(), QStringLiteral("half typed"));
    EXPECT_EQ(editor->cursorPosition(), 4);
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("a.bmp")))) << "nothing was committed";
    EXPECT_TRUE(editor->hasFocus());

    // Typed at position 4, " name" turns "half typed" into "half name typed", the file name
    // expected below.
    QTest::keyClicks(editor, QStringLiteral(" name"));
    QTest::keyClick(editor, Qt::Key_Return);
    const QPointer<QLineEdit> closing(editor);
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_EQ(Content(PathOf(QStringLiteral("half name typed"))), "original a");
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Rename, ClickingTheSelectedNodeStartsEditingIt) {
    // SetUp has already selected this node, so this is the second click on it, the one that opens
    // the editor after a delay.
    Click(Node(QStringLiteral("taken.bmp")));
    EXPECT_TRUE(WaitFor([&] { return Editor() != nullptr && Editor()->isVisible(); }));
    EXPECT_EQ(Editor()->text(), QStringLiteral("taken.bmp"));
}

TEST_F(Rename, ARenamedFolderRenamesThePathsOfTheNodesBelowIt) {
    // Called for its effect: the child node has to be in the tree before the rename for its path
    // to be tested.
    ExpandedNode(QStringLiteral("dir"));
    tree.Commands().Rename(Node(QStringLiteral("dir")), QStringLiteral("dir2"));
    TShellTreeNode* inside = Node(QStringLiteral("dir2/inside.bmp"));
    ASSERT_NE(inside, nullptr);
    Click(inside);
    EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("dir2/inside.bmp"))});
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("dir2/inside.bmp"))));
}

// One refused name with the reason expected for it; what only labels the case in the test output.
struct Refusal {
    const char* what;
    QString typed;
    const char* reason;
};

class RenameRefusal : public Rename, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RenameRefusal, ReportsTheFailureAndChangesNothing) {
    const QString& typed = GetParam().typed;
    TShellTreeNode* node = Node(QStringLiteral("a.bmp"));
    // Skips the editor, so each name arrives exactly as the table spells it.
    tree.Commands().Rename(node, typed);
    // Comparing the whole list also proves that there was just one report. For dir/moved.bmp its
    // first line is "Rename to dir/moved.bmp failed" and its second the reason.
    EXPECT_EQ(failures, QStringList{QStringLiteral("Rename to ") + typed + QStringLiteral(" failed\n") +
                                    QString::fromLatin1(GetParam().reason)})
        << GetParam().what;
    EXPECT_EQ(node->Text(), QStringLiteral("a.bmp")) << GetParam().what;
    EXPECT_EQ(Content(PathOf(QStringLiteral("a.bmp"))), "original a") << GetParam().what;
    EXPECT_EQ(Content(PathOf(QStringLiteral("taken.bmp"))), "original taken") << GetParam().what;
    // These are the places where the two names with a slash would land if they were taken as
    // paths.
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("dir/moved.bmp"))));
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("../a.bmp"))));
}

// Names that aren't a single plain file name get one reason, and names already present in the
// folder, file or folder alike, get the other. Code that stopped at the NUL would see just "a",
// which is free, and rename the file.
INSTANTIATE_TEST_SUITE_P(
    TypedNames, RenameRefusal,
    ::testing::Values(Refusal{"empty", QString(), messages::kNotAPlainName},
                      Refusal{"dot", QStringLiteral("."), messages::kNotAPlainName},
                      Refusal{"dot dot", QStringLiteral(".."), messages::kNotAPlainName},
                      Refusal{"into a folder", QStringLiteral("dir/moved.bmp"), messages::kNotAPlainName},
                      Refusal{"out of the folder", QStringLiteral("../a.bmp"), messages::kNotAPlainName},
                      Refusal{"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b.bmp"),
                              messages::kNotAPlainName},
                      Refusal{"an existing file", QStringLiteral("taken.bmp"), messages::kNameTaken},
                      Refusal{"an existing folder", QStringLiteral("dir"), messages::kNameTaken}));

TEST_F(Rename, ARefusedEditReachesTheFailureHandlerAndLaterEditsStillWork) {
    TShellTreeNode* node = Node(QStringLiteral("a.bmp"));
    EditAndConfirm(node, QStringLiteral("taken.bmp"));
    // A closed editor doesn't prove that the failure has been reported, so that is waited for
    // separately.
    ASSERT_TRUE(WaitFor([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures, QStringList{QStringLiteral("Rename to taken.bmp failed\n") + messages::kNameTaken});
    EXPECT_EQ(node->Text(), QStringLiteral("a.bmp"));
    EXPECT_EQ(Content(PathOf(QStringLiteral("taken.bmp"))), "original taken");

    // The same node is edited again, which shows that the refusal left it in place and editable.
    EditAndConfirm(node, QStringLiteral("b.bmp"));
    EXPECT_EQ(node->Text(), QStringLiteral("b.bmp"));
    EXPECT_EQ(Content(PathOf(QStringLiteral("b.bmp"))), "original a");
}

TEST_F(Rename, AnEditLeftUnchangedOrOfATopNodeDoesNothing) {
    tree.Commands().Rename(Node(QStringLiteral("a.bmp")), QStringLiteral("a.bmp"));
    // A top node keeps its text when renamed directly, and its missing editable flag stops the
    // view from opening an editor on it.
    tree.Commands().Rename(Top(), QStringLiteral("elsewhere"));
    EXPECT_TRUE(QFile::exists(PathOf(QStringLiteral("a.bmp"))));
    EXPECT_EQ(Top()->Text(), QFileInfo(Root()).fileName());
    EXPECT_FALSE(IndexOf(Top()).flags() & Qt::ItemIsEditable);
}

}  // namespace korvanix::test
