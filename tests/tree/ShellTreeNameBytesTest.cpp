// Names that are not UTF-8: each node keeps its entry's exact bytes, so a
// Latin-1 "caf\xe9.bmp" and a "caf\u{FFFD}.bmp" beside it are two entries,
// both shown as "caf\u{FFFD}.bmp", each loaded, renamed, copied and trashed
// as itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "tests/tree/TreeFixture.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ShellPaste.h"

namespace korvanix::test {
namespace {

// Puts two files side by side whose names differ in bytes but look the same in the tree, then runs
// loading, trashing, copying and renaming on one and checks that the other is untouched. The
// fixture writes and reads them through plain byte paths, so the checks don't depend on the text
// conversion under test. Each file has its own content, which tells afterwards which of them a
// command reached.
const QByteArray kLatin1Name = "caf\xe9.bmp";
// These three bytes are the valid UTF-8 form of U+FFFD, so this name really contains the character
// that the other is only shown with.
const QByteArray kReplacementName = "caf\xef\xbf\xbd.bmp";

class NameBytes : public TreeTest {
protected:
    void SetUp() override {
        WriteBytes(kLatin1Name, "latin-1");
        WriteBytes(kReplacementName, "replacement");
        MakeFolder(QStringLiteral("target"));
        ShowTree();
    }

    QByteArray RootBytes() const { return QFile::encodeName(Root()); }

    // O_EXCL makes a second file under the same name fail, so a passing SetUp proves that the two
    // names are two entries on disk.
    void WriteBytes(const QByteArray& name, const QByteArray& content) {
        const int file = ::open((RootBytes() + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(file, 0);
        ASSERT_EQ(::write(file, content.constData(), content.size()), content.size());
        ::close(file);
    }

    // A file that can't be opened reads as empty. The tests take that to mean it is gone, which
    // holds because both files are written with content.
    QByteArray ContentAt(const QByteArray& relative) const {
        QFile file;
        const int descriptor = ::open((RootBytes() + '/' + relative).constData(), O_RDONLY);
        if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return QByteArray();
        return file.readAll();
    }

    // Goes by path, as the shown text can't tell the two nodes apart.
    TShellTreeNode* NodeFor(const QByteArray& name) const {
        return tree.Nodes().FindNode(PathOf(QString()) + u'/' + FileNameFromBytes(name));
    }
};

TEST_F(NameBytes, FileNamesKeepTheirBytesThroughText) {
    // Covers an encoded surrogate, an overlong form and a sequence cut short, none of them valid
    // UTF-8, next to a valid four-byte character that must survive just the same.
    for (const QByteArray& bytes :
         {QByteArray("plain.bmp"), kLatin1Name, kReplacementName, QByteArray("\xed\xa0\x80 surrogate"),
          QByteArray("\xc0\xaf overlong"), QByteArray("cut \xe2\x82"), QByteArray("\xf0\x9f\x98\x80 emoji")})
        EXPECT_EQ(FileNameBytes(FileNameFromBytes(bytes)), bytes) << bytes.toHex().toStdString();
    EXPECT_NE(FileNameFromBytes(kLatin1Name), FileNameFromBytes(kReplacementName));
    EXPECT_EQ(FileNameForDisplay(FileNameFromBytes(kLatin1Name)), QString::fromUtf8(kReplacementName));
}

TEST_F(NameBytes, TwoNodesShownAlikeLoadTheirOwnFiles) {
    TShellTreeNode* latin1 = NodeFor(kLatin1Name);
    TShellTreeNode* replacement = NodeFor(kReplacementName);
    ASSERT_NE(latin1, nullptr);
    ASSERT_NE(replacement, nullptr);
    ASSERT_NE(latin1, replacement);
    EXPECT_EQ(latin1->Text(), QString::fromUtf8(kReplacementName));
    EXPECT_EQ(replacement->Text(), QString::fromUtf8(kReplacementName));

    Click(latin1);
    Click(replacement);
    ASSERT_EQ(loads.size(), 2);
    EXPECT_EQ(FileNameBytes(loads[0]), RootBytes() + '/' + kLatin1Name);
    EXPECT_EQ(FileNameBytes(loads[1]), RootBytes() + '/' + kReplacementName);
}

TEST_F(NameBytes, MoveToTrashTrashesTheNodesOwnFile) {
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The dot keeps the trash folder out of the tree's listing.
    qputenv("XDG_DATA_HOME", QFile::encodeName(PathOf(QStringLiteral(".data"))));
    tree.Commands().Run(TShellCommand::MoveToTrash, NodeFor(kLatin1Name));
    qputenv("XDG_DATA_HOME", previous);

    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    EXPECT_EQ(ContentAt(kLatin1Name), QByteArray());
    EXPECT_EQ(ContentAt(kReplacementName), "replacement");
    EXPECT_EQ(ContentAt(".data/Trash/files/" + kLatin1Name), "latin-1");
    // The trash record holds the path percent-encoded byte by byte with slashes kept, so the name
    // must end in caf%E9.bmp; a path taken from the shown text would give %EF%BF%BD instead.
    const QByteArray info = ContentAt(".data/Trash/info/" + kLatin1Name + ".trashinfo");
    EXPECT_TRUE(info.contains("\nPath=" + (RootBytes() + '/' + kLatin1Name).toPercentEncoding("/") + '\n'))
        << info.constData();
    EXPECT_EQ(NodeFor(kLatin1Name), nullptr);
    EXPECT_NE(NodeFor(kReplacementName), nullptr);
}

// The text confirmed first is also the real name of the neighbouring file, so taking it literally
// would aim at that file. It equals the node's shown text and must count as no change.
TEST_F(NameBytes, RenameAndCopyActOnTheNodesOwnFile) {
    // Confirming the name as shown renames nothing.
    tree.Commands().Rename(NodeFor(kLatin1Name), QString::fromUtf8(kReplacementName));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(ContentAt(kLatin1Name), "latin-1");

    tree.Commands().Run(TShellCommand::Copy, NodeFor(kLatin1Name));
    ASSERT_TRUE(Paste(Node(QStringLiteral("target"))));
    EXPECT_EQ(ContentAt("target/" + kLatin1Name), "latin-1");

    tree.Commands().Rename(NodeFor(kLatin1Name), QStringLiteral("cafe.bmp"));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(ContentAt("cafe.bmp"), "latin-1");
    EXPECT_EQ(ContentAt(kReplacementName), "replacement");
}

}  // namespace
}  // namespace korvanix::test
