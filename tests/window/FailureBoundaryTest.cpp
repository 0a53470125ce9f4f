// Failures of the window's handlers stop at the window: each reaches the
// failure reporter exactly once, as a user would see one box, and the window
// goes on working. No failure unwinds through Qt (this test program has no
// application-wide net that would catch one).
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "tests/window/TestBitmaps.h"
#include "tests/window/WaitForLoad.h"
#include "ui/tree/ShellNodeCommands.h"
#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/BitmapButton.h"
#include "ui/window/ModuleState.h"
#include "ui/window/SaveIconDialog.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

// Drives the real form with real mouse clicks on files in a temporary folder. Refusals, which the
// window shows as error boxes, and failures, which go to the reporter, land in separate lists, so
// a test can tell which way a message took.
class FailureBoundary : public ::testing::Test {
protected:
    FailureBoundary() {
        form.ShowErrorBoxHandler = [this](const QString& text) { refusals << text; };
        form.ReportFailureHandler = [this](const QString& message) { failures << message; };
        good = dir.filePath("good.bmp");
        WriteBmp24(good, 8, 8, [](int, int) { return 0x00FF00u; });
        broken = dir.filePath("broken.bmp");
        WriteNotABitmap(broken);
    }

    // The root is set and the tree built before the window is shown. Tests that use nodes must
    // call this first, because FindNode can find an entry only once the listing has arrived.
    void ShowWithTreeAtTheFolder() {
        form.ShellTreeView1->Nodes().SetRootFolder(dir.path());
        form.ShellTreeView1->Build();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The folder's entries arrive from a worker.
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return !TShellNodeModel::IsBeingListed(form.ShellTreeView1->Nodes().Top()); }));
    }

    void ClickInTree(const QString& path) {
        TShellTreeView* tree = form.ShellTreeView1;
        TShellTreeNode* node = tree->Nodes().FindNode(path);
        ASSERT_NE(node, nullptr) << path.toStdString();
        const QModelIndex row = tree->Nodes().IndexOf(node);
        // A simulated click needs a point inside the viewport, so the row is scrolled into view
        // before its rectangle is taken.
        tree->scrollTo(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
        // Returns only when the load has ended, so the caller may check its outcome directly.
        ASSERT_TRUE(WaitForLoad(form));
    }

    // Save through the dialog, answering it with this file name.
    void SaveAs(const QString& fileName) {
        // Queued before the click, because the click does not return while the dialog is open; the
        // timer fires in the dialog's event loop.
        QTimer::singleShot(0, &form, [this, fileName] {
            form.SaveDialog1->selectFile(fileName);
            // QFileDialog declares accept protected while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(form.SaveDialog1)->accept();
        });
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString good;
    QString broken;
    TForm1 form;
    QStringList failures;
    QStringList refusals;
};

TEST_F(FailureBoundary, AFailingSaveIsReportedOnceAndTheWindowGoesOn) {
    ShowWithTreeAtTheFolder();
    ClickInTree(good);
    // A tree load leaves the target view empty: there is no icon to write yet.
    SaveAs(dir.filePath("first.ico"));
    // Comparing the whole list checks the text and the count together: a second report would fail
    // it.
    EXPECT_EQ(failures, QStringList{"Icon image is not valid"});
    EXPECT_EQ(form.StatusText(), "Image: " + good + " Loaded");

    // Emptied so that the second half counts only its own failures.
    failures.clear();
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    SaveAs(dir.filePath("first.ico"));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(form.StatusText(), "Icon: " + dir.filePath("first.ico") + " Saved");
    EXPECT_TRUE(QFile::exists(dir.filePath("first.ico")));
}

TEST_F(FailureBoundary, AFailingLoadFromTheTreeIsReportedOnceAndTheWindowGoesOn) {
    ShowWithTreeAtTheFolder();
    ClickInTree(broken);
    EXPECT_EQ(failures, QStringList{"Bitmap image is not valid"});
    // The path of the failed bitmap is kept, and the tree selection stays on its row.
    EXPECT_EQ(Unit1State().SourcePath, broken);
    EXPECT_EQ(TShellNodeModel::NodeAt(form.ShellTreeView1->currentIndex()),
              form.ShellTreeView1->Nodes().FindNode(broken));

    failures.clear();
    ClickInTree(good);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_EQ(form.StatusText(), "Image: " + good + " Loaded");
    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(form.StatusText(), "Image converted successfully !");
}

TEST_F(FailureBoundary, AFailingStartUpLoadIsReportedOnceAndTheWindowOpensInItsStartState) {
    // Has to be set before show, since the start-up load runs as the window opens.
    form.SetCommandLineArgument(broken);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(failures, QStringList{"Bitmap image is not valid"});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.StatusText(), "No bitmap image selected");

    QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
    // A refusal goes to the error box and not to the reporter, so the failure count below is still
    // the 1 from start-up.
    EXPECT_EQ(refusals, QStringList{"No bitmap image to convert !"});
    EXPECT_EQ(failures.size(), 1);
}

TEST_F(FailureBoundary, TheTreesOwnFailuresReachTheReporter) {
    ShowWithTreeAtTheFolder();
    // Both files exist from the constructor, so renaming good.bmp to broken.bmp collides. The
    // failure arises in the tree's own commands, without a handler of the controller.
    form.ShellTreeView1->Commands().Rename(form.ShellTreeView1->Nodes().FindNode(good), QStringLiteral("broken.bmp"));
    EXPECT_EQ(failures, QStringList{"Rename to broken.bmp failed\nAn entry of that name exists"});
}

}  // namespace
}  // namespace korvanix::test
