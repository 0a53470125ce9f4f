// Reaching the main window's parts by keyboard and reading what it says: F10
// opens the menu bar, the size list opens at the size it shows, and the
// status line writes control characters out on its one line.
#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/window/SizeComboBox.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

class WindowReach : public ::testing::Test {
protected:
    void SetUp() override {
        form_.show();
        form_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    TForm1 form_;
};

TEST_F(WindowReach, F10OpensTheMenuBarAtItsFirstMenu) {
    QTest::keyClick(&form_, Qt::Key_F10);
    EXPECT_EQ(form_.MainMenu1->activeAction(), form_.File1->menuAction());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

TEST_F(WindowReach, SizeListOpensWithTheShownSizeHighlighted) {
    ASSERT_EQ(form_.ComboBox1->currentIndex(), -1) << "at start the text shows no selected item";
    form_.ComboBox1->showPopup();
    EXPECT_EQ(form_.ComboBox1->view()->currentIndex().row(), 1) << "32x32";
    form_.ComboBox1->hidePopup();
    EXPECT_EQ(form_.ComboBox1->currentIndex(), -1) << "opening picks nothing";
}

TEST_F(WindowReach, StatusLineWritesControlCharactersOut) {
    form_.SetStatusText(QStringLiteral("Image: /tmp/new\nline.bmp Loaded"));
    EXPECT_EQ(form_.StatusText(), QStringLiteral("Image: /tmp/new\\nline.bmp Loaded"));
}

}  // namespace
}  // namespace korvanix::test
