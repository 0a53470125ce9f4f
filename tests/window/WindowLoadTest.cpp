// A bitmap picked in the real window is read away from the window thread:
// the busy cursor shows while it is read, the newest pick is what the window
// shows, and a window closed meanwhile gets nothing from the read.
#include <memory>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/window/TestBitmaps.h"
#include "tests/window/WaitForLoad.h"
#include "ui/window/ModuleState.h"
#include "ui/window/PictureView.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

class WindowLoad : public ::testing::Test {
protected:
    WindowLoad() {
        WriteBmp24(First(), 600, 400, [](int x, int y) { return std::uint32_t(x * 256 + y); });
        WriteBmp24(Second(), 3, 2, [](int, int) { return 0x0000FFu; });
    }

    QString First() const { return dir_.filePath("first.bmp"); }
    QString Second() const { return dir_.filePath("second.bmp"); }

    QTemporaryDir dir_;
};

TEST_F(WindowLoad, TheBusyCursorShowsUntilTheBitmapIsShown) {
    TForm1 form;
    form.ShellTreeView1Change(First());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ASSERT_TRUE(WaitForLoad(form));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.Image1->Bitmap().Width(), 600);
}

// Whether the read left behind succeeds or fails, nothing of it shows: no
// picture, no status, no failure box.
TEST_F(WindowLoad, TheNewestPickIsShown) {
    const QString broken = dir_.filePath("broken.bmp");
    WriteNotABitmap(broken);
    for (const QString& first : {First(), broken}) {
        SCOPED_TRACE(first.toStdString());
        TForm1 form;
        QStringList failures;
        form.ReportFailureHandler = [&failures](const QString& message) { failures << message; };
        form.ShellTreeView1Change(first);
        form.ShellTreeView1Change(Second());
        ASSERT_TRUE(WaitForLoad(form));
        QTest::qWait(0);  // a read left behind that delivers late shows nothing either
        EXPECT_EQ(form.Image1->Bitmap().Width(), 3);
        EXPECT_EQ(form.StatusText(), "Image: " + Second() + " Loaded");
        EXPECT_EQ(Unit1State().SourcePath, Second());
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'|').toStdString();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST_F(WindowLoad, AWindowClosedDuringTheReadGetsNothingFromIt) {
    auto form = std::make_unique<TForm1>();
    form->show();
    form->ShellTreeView1Change(First());
    ASSERT_TRUE(form->Controller().Loading());
    form->close();
    form.reset();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The read ends on its own; what it would deliver finds no window.
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace korvanix::test
