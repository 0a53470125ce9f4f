// Open, Copy, Paste and Move to Trash.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <cerrno>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "failure/Messages.h"
#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellDesktop.h"
#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellPaste.h"

namespace korvanix::test {

namespace {

// A missing file and an empty one both give an empty array, so the files whose copies are checked
// are written with some text.
QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The target folder already holds a.bmp and "a (copy).bmp", so the next free name for a pasted
// a.bmp is "a (copy 2).bmp". The tree is shown last, once all of these are on disk.
class Clipboard : public TreeTest {
protected:
    void SetUp() override {
        MakeFile(QStringLiteral("a.bmp"), "source");
        MakeFolder(QStringLiteral("target"));
        MakeFile(QStringLiteral("target/a.bmp"), "kept");
        MakeFile(QStringLiteral("target/a (copy).bmp"), "kept too");
        MakeFolder(QStringLiteral("empty"));
        ShowTree();
    }
};

TEST_F(Clipboard, PasteCopiesUnderAFreeNameAndRebuildsTheFolder) {
    // Expanded before the paste, so that the check below can tell whether the rebuild keeps the
    // folder open.
    ExpandedNode(QStringLiteral("target"));
    tree.Commands().Run(TShellCommand::Copy, Node(QStringLiteral("a.bmp")));
    ASSERT_TRUE(Paste(Node(QStringLiteral("target"))));
    EXPECT_EQ(Content(PathOf(QStringLiteral("target/a (copy 2).bmp"))), "source");
    EXPECT_EQ(Content(PathOf(QStringLiteral("target/a.bmp"))), "kept");
    EXPECT_EQ(Content(PathOf(QStringLiteral("target/a (copy).bmp"))), "kept too");
    // Nodes are looked up by path again after the paste rather than held across it, since the
    // folder has been rebuilt.
    ASSERT_NE(Node(QStringLiteral("target")), nullptr);
    EXPECT_TRUE(IsExpanded(Node(QStringLiteral("target"))));
    EXPECT_NE(Node(QStringLiteral("target/a (copy 2).bmp")), nullptr);

    // The clipboard still holds a.bmp, so the same copy is pasted a second time. Here nothing has
    // that name, and no "(copy)" is added.
    ASSERT_TRUE(Paste(Node(QStringLiteral("empty"))));
    EXPECT_EQ(Content(PathOf(QStringLiteral("empty/a.bmp"))), "source") << "a free name is kept";
    EXPECT_TRUE(HasChildrenMark(Node(QStringLiteral("empty"))));
}

// The folder is read again on a worker, as the copying is done: a stalled
// file system never holds up the window.
TEST_F(Clipboard, PasteReadsTheFolderAgainAwayFromTheWindowThread) {
    struct Readings {
        std::mutex mutex;
        QStringList folders;
        bool onWindowThread = false;
    };
    // Shared with the reader, which the tree keeps after this test's locals are gone; a reference
    // to a local would dangle there.
    auto readings = std::make_shared<Readings>();
    const std::thread::id windowThread = std::this_thread::get_id();
    tree.Nodes().SetReader([readings, windowThread](const QString& folder) {
        {
            // Guards only the record. The reading itself runs outside the lock, so a slow one does
            // not block another reader or the checks below.
            std::lock_guard lock(readings->mutex);
            readings->folders << folder;
            // Once true it stays true, so a single reading on the window thread is enough to fail
            // the test, whatever thread the later ones use.
            readings->onWindowThread = readings->onWindowThread || std::this_thread::get_id() == windowThread;
        }
        return ReadNodeEntries(folder);
    });
    ExpandedNode(QStringLiteral("target"));
    tree.Commands().Run(TShellCommand::Copy, Node(QStringLiteral("a.bmp")));
    ASSERT_TRUE(Paste(Node(QStringLiteral("target"))));
    EXPECT_NE(Node(QStringLiteral("target/a (copy 2).bmp")), nullptr);
    // A worker may still be recording a reading, so the checks take the lock as well.
    std::lock_guard lock(readings->mutex);
    EXPECT_TRUE(readings->folders.contains(PathOf(QStringLiteral("target"))))
        << readings->folders.join(u' ').toStdString();
    EXPECT_FALSE(readings->onWindowThread);
}

TEST_F(Clipboard, PasteOfAFolderCopiesItWholeButNeverIntoItself) {
    tree.Commands().Run(TShellCommand::Copy, Node(QStringLiteral("target")));
    ASSERT_TRUE(Paste(Node(QStringLiteral("empty"))));
    EXPECT_EQ(Content(PathOf(QStringLiteral("empty/target/a (copy).bmp"))), "kept too");
    // The second paste uses the same clipboard, which now names the very folder it goes into.
    ASSERT_TRUE(Paste(Node(QStringLiteral("target"))));
    // Comparing the whole list also shows that the first paste, into the empty folder, added no
    // failure.
    EXPECT_EQ(failures, QStringList{QStringLiteral("Paste of target failed\n") + messages::kCopyIntoItself});
    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("target/target"))));
}

TEST_F(Clipboard, APasteThatFailsSaysTheSystemsReasonOnASecondLine) {
    tree.Commands().Run(TShellCommand::Copy, Node(QStringLiteral("a.bmp")));
    // The copy has put the file on the clipboard but not its content, so the missing file is
    // noticed only when the paste tries to read it. The expected text is taken from the system for
    // ENOENT and so holds in any language.
    ASSERT_TRUE(QFile::remove(PathOf(QStringLiteral("a.bmp"))));  // gone before the paste
    ASSERT_TRUE(Paste(Node(QStringLiteral("empty"))));
    EXPECT_EQ(failures, QStringList{QStringLiteral("Paste of a.bmp failed\n") + qt_error_string(ENOENT)});
}

// Opening a pipe for reading waits for a writer: a paste that tried would
// never return. Only regular files, folders and links are copied.
TEST_F(Clipboard, PasteRefusesAPipeWithoutWaitingForIt) {
    // One pipe is pasted directly and another lies inside a pasted folder, as the two are met at
    // different points of the copying.
    ASSERT_EQ(mkfifo(QFile::encodeName(PathOf(QStringLiteral("y.bmp"))).constData(), 0600), 0);
    MakeFolder(QStringLiteral("with pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(PathOf(QStringLiteral("with pipe/inner.bmp"))).constData(), 0600), 0);
    MakeFile(QStringLiteral("with pipe/plain.bmp"), "plain");
    // The pipes were made after the tree was shown, so the top folder is read again to take them
    // in.
    ASSERT_TRUE(Refresh(Top()));

    CopyToClipboard({PathOf(QStringLiteral("y.bmp")), PathOf(QStringLiteral("with pipe"))});
    ASSERT_TRUE(Paste(Node(QStringLiteral("empty"))));
    // Both pasted items are named, the folder because of the pipe inside it, while the reason they
    // share is given once.
    EXPECT_EQ(failures, QStringList{QStringLiteral("Paste of y.bmp, with pipe failed\n") + messages::kNotCopiedKind});
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("empty/y.bmp"))));
    EXPECT_EQ(Content(PathOf(QStringLiteral("empty/with pipe/plain.bmp"))), "plain") << "the rest is copied";
    EXPECT_FALSE(QFileInfo::exists(PathOf(QStringLiteral("empty/with pipe/inner.bmp"))));
}

TEST_F(Clipboard, MoveToTrashPutsTheFileInTheDesktopTrashAndRemovesItsNode) {
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The trash lies below this variable's folder. Pointing it into the test's own folder keeps
    // the user's trash untouched, and the old value is put back as soon as the command has run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    tree.Commands().Run(TShellCommand::MoveToTrash, Node(QStringLiteral("a.bmp")));
    qputenv("XDG_DATA_HOME", previous);

    EXPECT_FALSE(QFile::exists(PathOf(QStringLiteral("a.bmp"))));
    EXPECT_EQ(Node(QStringLiteral("a.bmp")), nullptr);
    EXPECT_EQ(Content(PathOf(QStringLiteral(".data/Trash/files/a.bmp"))), "source");
    const QByteArray info = Content(PathOf(QStringLiteral(".data/Trash/info/a.bmp.trashinfo")));
    EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.constData();
    // The path may be written percent-encoded, with its slashes kept, or as plain bytes; either
    // form is accepted.
    EXPECT_TRUE(info.contains("Path=" + QUrl::toPercentEncoding(PathOf(QStringLiteral("a.bmp")), "/")) ||
                info.contains("Path=" + QFile::encodeName(PathOf(QStringLiteral("a.bmp")))))
        << info.constData();
}

// Receives what the tree asks the desktop to open.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    QStringList folders;
public slots:
    void open(const QUrl& url) {
        urls << url;
        // The current folder is noted during the call itself, because the command goes back to the
        // previous one afterwards.
        folders << QDir::currentPath();
    }
};

TEST_F(Clipboard, OpenHandsTheItemToTheDesktopFromTheItemsFolder) {
    OpenRecorder recorder;
    // Qt calls the handler by the slot's name, so the recorder must be a QObject with a slot
    // "open". While it is set, file URLs go to it and no program is started.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const QString before = QDir::currentPath();
    ExpandedNode(QStringLiteral("target"));
    tree.Commands().Run(TShellCommand::Open, Node(QStringLiteral("target/a.bmp")));
    // The recorder is a local object, so the handler is taken out before it goes; file URLs would
    // otherwise still be sent to it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(PathOf(QStringLiteral("target/a.bmp")))});
    EXPECT_EQ(recorder.folders, QStringList{PathOf(QStringLiteral("target"))});
    // The current folder belongs to the whole process, so the command must restore it or relative
    // paths elsewhere would change their meaning.
    EXPECT_EQ(QDir::currentPath(), before);
}

}  // namespace korvanix::test

#include "ShellTreeClipboardTest.moc"
