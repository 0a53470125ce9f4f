// The tree's commands on their own: each answers with the text to show when
// it fails, or nothing; and the file functions beneath them, which answer
// with why they failed, or nothing.
#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ShellCommands.h"
#include "ShellFolder.h"
#include "ShellPaste.h"
#include "ShellRename.h"
#include "failure/Messages.h"

namespace korvanix {
namespace {

class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("target")));
        QFile file(dir.filePath(QStringLiteral("a.bmp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(Commands, PasteSaysWhatFailedAndEachReasonOnce) {
    const struct {
        QStringList sources;
        std::optional<QString> failure;
    } cases[] = {
        {{Path("a.bmp")}, std::nullopt},
        {{Path("target")}, QStringLiteral("Paste of target failed\n") + messages::kCopyIntoItself},
        {{Path("target"), Path("a.bmp"), Path("target")},
         QStringLiteral("Paste of target, target failed\n") + messages::kCopyIntoItself},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TShellCommands::Paste(row.sources, Path("target")), row.failure)
            << row.sources.join(u' ').toStdString();
}

TEST_F(Commands, RenameRenamesTheItemOrSaysWhyNot) {
    TShellFolder top(nullptr, dir.path(), QStringLiteral("top"), TShellFolder::TKind::Folder);
    TShellFolder item(&top, QStringLiteral("a.bmp"), QStringLiteral("a.bmp"), TShellFolder::TKind::File);

    EXPECT_EQ(TShellCommands::Rename(item, QStringLiteral("a.bmp")), std::nullopt);
    EXPECT_EQ(TShellCommands::Rename(item, QStringLiteral("target")), QStringLiteral("Rename to target failed"));
    EXPECT_EQ(item.RelativeID(), QStringLiteral("a.bmp"));
    EXPECT_EQ(TShellCommands::Rename(item, QStringLiteral("b.bmp")), std::nullopt);
    EXPECT_EQ(item.RelativeID(), QStringLiteral("b.bmp"));
    EXPECT_TRUE(QFile::exists(Path("b.bmp")));
    // The top item is no entry of a folder: nothing to rename, nothing failed.
    EXPECT_EQ(TShellCommands::Rename(top, QStringLiteral("elsewhere")), std::nullopt);
}

TEST_F(Commands, RenameEntrySaysWhyARenameFailed) {
    const struct {
        const char* from;
        QString to;
        std::optional<QString> reason;
    } cases[] = {
        {"a.bmp", QString(), QString::fromLatin1(messages::kNotAPlainName)},
        {"a.bmp", QStringLiteral(".."), QString::fromLatin1(messages::kNotAPlainName)},
        {"a.bmp", QStringLiteral("target/a.bmp"), QString::fromLatin1(messages::kNotAPlainName)},
        {"a.bmp", QStringLiteral("target"), QString::fromLatin1(messages::kNameTaken)},
        {"gone.bmp", QStringLiteral("b.bmp"), qt_error_string(ENOENT)},
        {"a.bmp", QStringLiteral("b.bmp"), std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(RenameEntry(dir.path(), QString::fromLatin1(row.from), row.to), row.reason)
            << row.from << " -> " << row.to.toStdString();
    EXPECT_TRUE(QFile::exists(Path("b.bmp")));
    EXPECT_FALSE(QFile::exists(Path("a.bmp")));
}

}  // namespace
}  // namespace korvanix
