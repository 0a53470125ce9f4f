// A folder shown by more than one node (the desktop folder at the top and
// inside home; a volume-like folder inside its mount folder and behind a
// link) is one folder: whichever node a refresh starts from, every node that
// shows it shows the truth afterwards, down its expanded branch.
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellPaste.h"

namespace korvanix::test {
namespace {

// Runs a table of changes to a folder, each started from one of the nodes that show it, and polls
// until every node of that folder agrees with the disk. The fixture lays out a small home, points
// HOME at it and builds the tree; routes of node texts then find the copies afresh at each step,
// so no check leans on a node that a listing may have replaced. The rows share the folders on
// disk, so each uses file names of its own and puts back what it moved. The second test applies
// the tree's own rename and trash commands and also follows the selection, the loads and the
// reported failures.
enum class TAction {
    ChangeByAnotherProgram,
    F5,
    OpeningAgain,
    Paste,
    RenameOfWatchedFolder,
    ChangeInExpandedSubFolder
};

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// an action is added.
const char* NameOf(TAction action) {
    switch (action) {
        case TAction::ChangeByAnotherProgram:
            return "a change by another program";
        case TAction::F5:
            return "F5";
        case TAction::OpeningAgain:
            return "opening again";
        case TAction::Paste:
            return "paste";
        case TAction::RenameOfWatchedFolder:
            return "rename of the watched folder";
        case TAction::ChangeInExpandedSubFolder:
            return "a change inside an expanded sub-folder";
    }
    return "";
}

// The folder's copies: nodes found by walking names from the top node.
struct TCopy {
    const char* name;
    // Matched against the shown texts by Find, one level per entry: {"home", "mnt", "usb"} is
    // three levels down, and an empty route is the top node itself.
    QStringList route;  // node texts below the top node
    // False makes the rename row skip this copy; the other actions still start from it.
    bool renameable;
};

struct TFolderCase {
    const char* name;
    // Joined behind "home/", so it has no leading slash.
    QString relative;  // the folder's path below the temporary home
    std::vector<TCopy> copies;
};

class Copies : public TreeTest {
protected:
    // The folders and the environment must be in place before Build, which starts the listing from
    // them. Each tested folder holds old.bmp and a "sub" with one bitmap, because Open waits for
    // at least one child at every level.
    void SetUp() override {
        savedHome_ = qgetenv("HOME");
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        MakeFolder(QStringLiteral("home/Desktop/sub"));
        MakeFile(QStringLiteral("home/Desktop/old.bmp"));
        MakeFile(QStringLiteral("home/Desktop/sub/s.bmp"));
        MakeFolder(QStringLiteral("home/mnt/usb/sub"));
        MakeFile(QStringLiteral("home/mnt/usb/old.bmp"));
        MakeFile(QStringLiteral("home/mnt/usb/sub/s.bmp"));
        MakeFolder(QStringLiteral("source"));
        // The target is relative and so resolves from the link's own folder: home/usb leads to
        // home/mnt/usb, giving one folder two paths.
        ASSERT_EQ(::symlink("mnt/usb", QFile::encodeName(PathOf(QStringLiteral("home/usb"))).constData()), 0);
        qputenv("HOME", QFile::encodeName(PathOf(QStringLiteral("home"))));
        // Settings looked up through this variable come from the temporary home, not from those of
        // the user running the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(PathOf(QStringLiteral("home/.config"))));
        tree.resize(300, 400);
        tree.Build();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        ASSERT_TRUE(TopListed());
    }
    void TearDown() override {
        qputenv("HOME", savedHome_);
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    // Walks one level per name and takes the first child with that text. A missing name turns node
    // to null, which the loop condition then carries through the remaining names, so the result is
    // null and not a partial match.
    TShellTreeNode* Find(const QStringList& route) const {
        TShellTreeNode* node = Top();
        for (const QString& name : route) {
            TShellTreeNode* next = nullptr;
            for (int i = 0; node != nullptr && i < node->ChildCount() && next == nullptr; ++i)
                if (node->Child(i)->Text() == name)
                    next = node->Child(i);
            node = next;
        }
        return node;
    }
    // Expands every node on the route and the copy's "sub".
    void Open(const QStringList& route) {
        // A node's children exist only after it has been listed, so the route is opened prefix by
        // prefix: for home/mnt/usb first "home", then "home/mnt", then the whole.
        for (qsizetype length = 1; length <= route.size(); ++length) {
            TShellTreeNode* node = Find(route.first(length));
            ASSERT_NE(node, nullptr) << route.first(length).join(u'/').toStdString();
            tree.Nodes().Expand(node);
            // The listing arrives later than Expand returns. The node is looked up on each poll,
            // which keeps the wait valid if it is replaced meanwhile.
            ASSERT_TRUE(
                WaitFor([&] { return Find(route.first(length)) && Find(route.first(length))->ChildCount() > 0; }));
        }
        // An expanded "sub" gives each copy a branch below it, which the sub-folder action needs:
        // a refresh must go down into it.
        tree.Nodes().Expand(Find(route + QStringList{QStringLiteral("sub")}));
        ASSERT_TRUE(WaitFor([&] { return Find(route + QStringList{QStringLiteral("sub")})->ChildCount() > 0; }));
    }
    // Focus comes first so that the key acts as it would for a user who is in the tree.
    void Press(Qt::Key key) {
        tree.setFocus();
        QTest::keyClick(&tree, key);
    }

    QByteArray savedHome_;
    QByteArray savedConfig_;
};

// Two folders, six actions and two copies make 24 combinations; the copy at the top can't be
// renamed, which leaves 23 rows. In each one all copies are opened, the action runs through a
// single copy, and then all copies are checked.
TEST_F(Copies, EveryCopyOfAFolderShowsTheTruthWhicheverCopyARefreshStartsFrom) {
    const TFolderCase folders[] = {
        {"the desktop folder",
         QStringLiteral("Desktop"),
         {{"at the top", {QStringLiteral("Desktop")}, false},
          {"inside home", {QStringLiteral("home"), QStringLiteral("Desktop")}, true}}},
        {"a volume-like folder",
         QStringLiteral("mnt/usb"),
         {{"inside its mount folder", {QStringLiteral("home"), QStringLiteral("mnt"), QStringLiteral("usb")}, true},
          {"behind a link", {QStringLiteral("home"), QStringLiteral("usb")}, true}}},
    };
    const TAction actions[] = {TAction::ChangeByAnotherProgram, TAction::F5,
                               TAction::OpeningAgain,           TAction::Paste,
                               TAction::RenameOfWatchedFolder,  TAction::ChangeInExpandedSubFolder};
    int row = 0;
    for (const TFolderCase& folder : folders) {
        for (const TAction action : actions) {
            for (const TCopy& via : folder.copies) {
                if (action == TAction::RenameOfWatchedFolder && !via.renameable)
                    continue;
                ++row;
                const std::string label = std::string(NameOf(action)) + " on " + folder.name + " " + via.name;
                SCOPED_TRACE(label);
                // A fresh tree per row drops the expansion and nodes of the row before; only the
                // disk carries over.
                tree.Build();
                ASSERT_TRUE(TopListed());
                // Kept in the order of folder.copies, since the check at the end uses one index
                // for both.
                std::vector<QStringList> routes;
                for (const TCopy& copy : folder.copies) {
                    Open(copy.route);
                    routes.push_back(copy.route);
                }
                // Each row makes its own names, so rows never see another's.
                const QString added = QStringLiteral("new%1.bmp").arg(row);
                const QString pasted = QStringLiteral("pasted%1.bmp").arg(row);
                const QString onDisk = PathOf(QStringLiteral("home/") + folder.relative);
                QString below;  // what of each copy is looked at: "" for itself, "sub" for its sub-folder
                QString expectedName = added;
                QString goneName;
                // MakeFile takes a path below the root, so the root and its slash are cut off:
                // with a root of /tmp/t, /tmp/t/home/Desktop becomes home/Desktop. The argument
                // must therefore lie below Root().
                auto changeOnDisk = [&](const QString& where) {
                    MakeFile(where.mid(Root().size() + 1) + u'/' + added);
                };
                TShellTreeNode* viaNode = Find(via.route);
                ASSERT_NE(viaNode, nullptr);
                // Read before the action, because the rename row needs the old path both to work
                // out the new one and to rename back.
                const QString viaPath = viaNode->PathName();
                QString renamedPath;
                switch (action) {
                    case TAction::ChangeByAnotherProgram: {
                        Select(viaNode);
                        // A change made before the watch is set could go unnoticed, so the row
                        // waits for it.
                        ASSERT_TRUE(WaitFor([&] { return !tree.Watch().Folder().isEmpty(); }));
                        goneName = QStringLiteral("old.bmp");
                        // One rename on disk is both a removal and an addition, so the check can
                        // demand that old.bmp goes as well as that the new name comes.
                        ASSERT_TRUE(QFile::rename(onDisk + QStringLiteral("/old.bmp"), onDisk + u'/' + added));
                        break;
                    }
                    case TAction::F5: {
                        // The selection is a file in the folder, not the folder itself, and that
                        // file is the one about to vanish; F5 has to find the folder from it.
                        Select(Find(via.route + QStringList{QStringLiteral("old.bmp")}));
                        goneName = QStringLiteral("old.bmp");
                        ASSERT_TRUE(QFile::rename(onDisk + QStringLiteral("/old.bmp"), onDisk + u'/' + added));
                        Press(Qt::Key_F5);
                        break;
                    }
                    case TAction::OpeningAgain: {
                        // Moves the selection out of the branch before it is closed, so that
                        // opening the copy again is the step under test.
                        Select(Top());
                        SetExpanded(viaNode, false);
                        changeOnDisk(onDisk);
                        // Looked up again, so the step doesn't rely on viaNode having outlived the
                        // change.
                        SetExpanded(Find(via.route), true);
                        break;
                    }
                    case TAction::Paste: {
                        Select(Top());
                        MakeFile(QStringLiteral("source/") + pasted);
                        CopyToClipboard({PathOf(QStringLiteral("source/") + pasted)});
                        // This row makes no new%1.bmp; the name to wait for is that of the pasted
                        // file, whose source lies outside the temporary home.
                        expectedName = pasted;
                        ASSERT_TRUE(Paste(viaNode));
                        break;
                    }
                    case TAction::RenameOfWatchedFolder: {
                        Select(viaNode);
                        const QString newName = QStringLiteral("renamed%1").arg(row);
                        tree.Commands().Rename(viaNode, newName);
                        ASSERT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
                        routes.clear();
                        for (const TCopy& copy : folder.copies) {
                            QStringList route = copy.route;
                            // Comparing addresses works because both loops go by reference over
                            // the same vector. Only the copy renamed through gets the new last
                            // name; the other keeps its route.
                            if (&copy == &via)
                                route.last() = newName;
                            routes.push_back(route);
                        }
                        // Keeps everything up to and including the last slash: in row 9,
                        // .../home/Desktop becomes .../home/renamed9.
                        renamedPath = viaPath.left(viaPath.lastIndexOf(u'/') + 1) + newName;
                        EXPECT_EQ(tree.Watch().Folder(), renamedPath) << "the watch follows the new name";
                        // The file is made after the rename and no key is pressed, so it has to be
                        // noticed under the new path.
                        changeOnDisk(renamedPath);
                        break;
                    }
                    case TAction::ChangeInExpandedSubFolder: {
                        Select(viaNode);
                        // The change is one level below the selected folder, so F5 on the folder
                        // must also list its expanded "sub" again.
                        changeOnDisk(onDisk + QStringLiteral("/sub"));
                        below = QStringLiteral("sub");
                        Press(Qt::Key_F5);
                        break;
                    }
                }
                for (size_t c = 0; c < folder.copies.size(); ++c) {
                    const QStringList route = below.isEmpty() ? routes[c] : routes[c] + QStringList{below};
                    EXPECT_TRUE(WaitFor([&] {
                        TShellTreeNode* node = Find(route);
                        const QStringList names = ChildNames(node);
                        return node != nullptr && names.contains(expectedName) &&
                               (goneName.isEmpty() || !names.contains(goneName));
                    })) << "copy "
                        << folder.copies[c].name << (below.isEmpty() ? "" : " (its sub-folder)") << " shows "
                        << ChildNames(Find(route)).join(u',').toStdString();
                }
                // Back to the starting shape for the next row.
                Select(Top());
                // Done directly on disk, without the tree's commands, as the next row builds the
                // tree anew. The later rows rely on the original path.
                if (!renamedPath.isEmpty()) {
                    ASSERT_TRUE(QFile::rename(renamedPath, viaPath));
                }
                // old.bmp was renamed to this row's new name, so it is made again; the new%1.bmp
                // files stay and pile up, which is why the names carry the row number.
                if (!goneName.isEmpty())
                    MakeFile(QStringLiteral("home/") + folder.relative + QStringLiteral("/old.bmp"));
            }
        }
    }
}

// The tree's own commands change a folder as another program would: every
// copy shows the change, the selection never lands on a row that is gone,
// and nothing is loaded or reported without the user asking.
TEST_F(Copies, TheTreesOwnRenameAndMoveToTrashReachEveryCopy) {
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // Sends the trash into the temporary root, where the test can look for the file and the user's
    // own trash stays untouched.
    qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral("data"))));
    const std::vector<QStringList> routes = {{QStringLiteral("Desktop")},
                                             {QStringLiteral("home"), QStringLiteral("Desktop")}};
    enum class TCommand { RenameByF2, MoveToTrash };
    int row = 0;
    for (const TCommand command : {TCommand::RenameByF2, TCommand::MoveToTrash}) {
        for (size_t via = 0; via < routes.size(); ++via) {
            ++row;
            SCOPED_TRACE(std::string(command == TCommand::RenameByF2 ? "F2 rename" : "Move to Trash") + " in copy " +
                         routes[via].join(u'/').toStdString());
            // Rows 2 to 4 need the file made again, since the row before renamed it or moved it to
            // the trash.
            MakeFile(QStringLiteral("home/Desktop/old.bmp"));
            tree.Build();
            ASSERT_TRUE(TopListed());
            for (const QStringList& route : routes)
                Open(route);
            TShellTreeNode* target = Find(routes[via] + QStringList{QStringLiteral("old.bmp")});
            ASSERT_NE(target, nullptr);
            Select(target);
            // Selecting the bitmap may itself load it; from here on only loads caused by the
            // command or a later selection count.
            loads.clear();
            const QString renamed = QStringLiteral("renamed%1.bmp").arg(row);
            if (command == TCommand::RenameByF2) {
                Press(Qt::Key_F2);
                // The inline editor is a child of the viewport, and Return commits its text as a
                // user would.
                auto* editor = tree.viewport()->findChild<QLineEdit*>();
                ASSERT_NE(editor, nullptr);
                editor->setText(renamed);
                QTest::keyClick(editor, Qt::Key_Return);
            } else {
                tree.Commands().Run(TShellCommand::MoveToTrash, target);
            }
            for (const QStringList& route : routes)
                EXPECT_TRUE(WaitFor([&] {
                    // The equality covers both commands: after the rename the new name must be
                    // there, after the trash it must not.
                    const QStringList names = ChildNames(Find(route));
                    return !names.contains(QStringLiteral("old.bmp")) &&
                           names.contains(renamed) == (command == TCommand::RenameByF2);
                })) << route.join(u'/').toStdString()
                    << " shows " << ChildNames(Find(route)).join(u',').toStdString();
            // Every node still shown stands for an entry on disk.
            ASSERT_NE(Current(), nullptr);
            const QString selected = Current()->PathName();
            EXPECT_TRUE(QFileInfo::exists(selected)) << selected.toStdString();
            if (command == TCommand::RenameByF2) {
                // With two routes, 1 - via is the copy the command was not run from.
                TShellTreeNode* other = Find(routes[1 - via] + QStringList{renamed});
                ASSERT_NE(other, nullptr);
                Select(other);
                // Exactly one load, for the new path: the rename loaded nothing by itself, and the
                // node in the other copy already stands for the renamed file.
                EXPECT_EQ(loads, QStringList{PathOf(QStringLiteral("home/Desktop/")) + renamed});
                ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("home/Desktop/")) + renamed));
            } else {
                EXPECT_TRUE(loads.isEmpty()) << loads.join(u',').toStdString();
                EXPECT_EQ(Current(), Find(routes[via])) << "the selection goes up to the folder";
                // Row 3 is the first to trash and finds old.bmp. In row 4 that name is already
                // taken in the trash, so the file is expected as old.bmp.2 (4 - 2).
                EXPECT_TRUE(QFileInfo::exists(PathOf(QStringLiteral("data/Trash/files/old.bmp")) +
                                              (row > 3 ? QStringLiteral(".%1").arg(row - 2) : QString())));
            }
            EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
            failures.clear();
            Select(Top());
        }
    }
    qputenv("XDG_DATA_HOME", savedDataHome);
}

}  // namespace
}  // namespace korvanix::test
