// The tree's file work on its own, without a tree: a paste answers with the
// text to show when it fails, or nothing; a rename says why it was refused.
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ShellNodeCommands.h"
#include "ui/tree/ShellRename.h"

namespace korvanix {
namespace {

// Each test starts with a fresh folder that holds an empty a.bmp and an empty folder named target.
class Commands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("target")));
        QFile file(dir.filePath(QStringLiteral("a.bmp")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    std::string Path(const char* name) const { return FileNameByteString(dir.filePath(QString::fromLatin1(name))); }

    QTemporaryDir dir;
};

TEST_F(Commands, PasteSaysWhatFailedAndEachReasonOnce) {
    const struct {
        // The rows share one folder and run in order. The first puts a.bmp into target, so in the
        // third a.bmp meets a taken name and still must not fail. There target is given twice and
        // is named twice, "target, target", while the reason stands once.
        std::vector<std::string> sources;
        std::optional<QString> failure;
    } cases[] = {
        {{Path("a.bmp")}, std::nullopt},
        {{Path("target")}, QStringLiteral("Paste of target failed\n") + messages::kCopyIntoItself},
        {{Path("target"), Path("a.bmp"), Path("target")},
         QStringLiteral("Paste of target, target failed\n") + messages::kCopyIntoItself},
    };
    for (const auto& row : cases)
        EXPECT_EQ(TShellNodeCommands::PasteInto(row.sources, Path("target")), row.failure) << row.sources.size();
}

TEST_F(Commands, RenameEntrySaysWhyARenameFailed) {
    // The order matters: the successful rename comes last, because the refused rows before it need
    // a.bmp in place.
    const struct {
        const char* from;
        QString to;
        std::optional<std::string> reason;
    } cases[] = {
        {"a.bmp", QString(), messages::kNotAPlainName},
        {"a.bmp", QStringLiteral(".."), messages::kNotAPlainName},
        {"a.bmp", QStringLiteral("target/a.bmp"), messages::kNotAPlainName},
        {"a.bmp", QStringLiteral("target"), messages::kNameTaken},
        {"gone.bmp", QStringLiteral("b.bmp"), "No such file or directory"},
        {"a.bmp", QStringLiteral("b.bmp"), std::nullopt},
    };
    for (const auto& row : cases) {
        // Stays empty when nothing is thrown, which is what the last row expects. An exception of
        // another type is not caught here and fails the test.
        std::optional<std::string> reason;
        try {
            RenameEntry(FileNameByteString(dir.path()), row.from, row.to);
        } catch (const Exception& failure) {
            reason = failure.Message();
        }
        EXPECT_EQ(reason, row.reason) << row.from << " -> " << row.to.toStdString();
    }
    // Only the last row may have changed the folder: b.bmp has come and a.bmp has gone.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("b.bmp"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.bmp"))));
}

}  // namespace
}  // namespace korvanix
