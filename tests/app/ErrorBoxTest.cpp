/*
 * Checks the modal error box as a user meets it: its text, icon and button, the keys that close
 * it, what Ctrl+C copies, and its size and place on the screen. A test that shows a box creates a
 * ModalBoxWatcher before it calls ShowErrorBox, since that call returns only when the box closes
 * and the watcher's timer must act from inside its event loop. Values are copied into captured
 * locals there and asserted after the call. Layout tests build an ErrorBox directly and do not
 * show it. The clipboard outlives a test, so tests that read it first put in a known text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/ErrorBox.h"
#include "tests/app/ModalBoxWatcher.h"

namespace korvanix::test {

using korvanix::ErrorBox;
using korvanix::ShowErrorBox;

namespace {

const char* const kDashes = "---------------------------";  // 27

// Presses a key as the user would: to the box's window, which hands it to the
// focused control first.
void Press(ErrorBox& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A key sent before the window is active may be lost. A failed ASSERT_TRUE leaves only Press,
    // so the calling action goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    QTest::keyClick(box.windowHandle(), key, modifiers);
}

}  // namespace

class ErrorBoxTexts : public testing::TestWithParam<const char*> {};

TEST_P(ErrorBoxTexts, ShowsTheTextExactlyUnderErrorWithOneDefaultOkButton) {
    QStringList buttons;
    bool okIsDefault = false;
    QSize iconSize;
    ModalBoxWatcher watcher([&](ErrorBox& box) {
        for (const QPushButton* button : box.findChildren<QPushButton*>()) {
            buttons.append(button->text());
            // Holds the state of the last button found; the check for exactly one button comes
            // first, so it is that button's.
            okIsDefault = button->isDefault();
        }
        // Without a label iconSize stays at the invalid default QSize(-1, -1) and the size check
        // fails.
        if (auto* icon = box.findChild<QLabel*>())
            iconSize = icon->pixmap().size();
        box.reject();
    });

    ShowErrorBox(QString::fromUtf8(GetParam()));

    // ASSERT and not EXPECT, since the next lines index element 0.
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].title, "Error");
    EXPECT_EQ(watcher.Seen()[0].text, QString::fromUtf8(GetParam()));  // no full stop added
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first(), "OK");
    EXPECT_TRUE(okIsDefault);
    // A pixmap's size counts device pixels, so 32 x 32 holds at density 1; the dense-screen test
    // expects 64 x 64.
    EXPECT_EQ(iconSize, QSize(32, 32));
}

INSTANTIATE_TEST_SUITE_P(Refusals, ErrorBoxTexts,
                         testing::Values("No bitmap image to convert !", "Convert a bitmap to icon first !",
                                         "Ends in a letter"));

class ErrorBoxClosingKeys : public testing::TestWithParam<Qt::Key> {};

TEST_P(ErrorBoxClosingKeys, KeyClosesTheBox) {
    const Qt::Key key = GetParam();
    // No reject() here: the key alone has to close the box, otherwise the watcher closes it after
    // two seconds and Stuck() turns true.
    ModalBoxWatcher watcher([key](ErrorBox& box) { Press(box, key); });

    ShowErrorBox("No bitmap image to convert !");

    EXPECT_EQ(watcher.Seen().size(), 1u);
    EXPECT_FALSE(watcher.Stuck()) << "the key left the box open";
}

INSTANTIATE_TEST_SUITE_P(EnterAndEscape, ErrorBoxClosingKeys,
                         testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape));

TEST(ErrorBox, CtrlCCopiesTheBoxAsSevenCrLfLines) {
    QGuiApplication::clipboard()->setText("before");
    ModalBoxWatcher watcher([](ErrorBox& box) {
        Press(box, Qt::Key_C, Qt::ControlModifier);
        box.reject();
    });

    ShowErrorBox("Convert a bitmap to icon first !");

    const QString expected = QString(kDashes) + "\r\n" + "Error\r\n" + kDashes + "\r\n" +
                             "Convert a bitmap to icon first !\r\n" + kDashes + "\r\n" + "OK   \r\n" + kDashes + "\r\n";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
}

TEST(ErrorBox, CopyKeepsTheMessageLinesAndDropsAmpersandsFromCaptions) {
    // The line break inside the message stays a single CR LF, so this copy has eight lines where
    // the one above has seven.
    ErrorBox box("Korvanix 1.0", "System Error.  Code: 5.\r\nAccess denied");
    box.findChild<QPushButton*>()->setText("&OK");

    EXPECT_EQ(box.ClipboardText(), QString(kDashes) + "\r\nKorvanix 1.0\r\n" + kDashes + "\r\n" +
                                       "System Error.  Code: 5.\r\nAccess denied\r\n" + kDashes + "\r\nOK   \r\n" +
                                       kDashes + "\r\n");
}

TEST(ErrorBox, CtrlWithShiftOrAltCopiesNothing) {
    QGuiApplication::clipboard()->setText("untouched");
    ModalBoxWatcher watcher([](ErrorBox& box) {
        // Both combinations contain Ctrl+C, so a handler that tested just the Control bit would
        // copy here.
        Press(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        Press(box, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        box.reject();
    });

    ShowErrorBox("No bitmap image to convert !");

    EXPECT_EQ(QGuiApplication::clipboard()->text(), "untouched");
}

TEST(ErrorBox, LongTextWrapsWithinHalfTheScreenWidth) {
    const QString longText = QString("Cannot create file \"/some folder/icon.ico\". ").repeated(20);
    ErrorBox box("Error", longText);
    // The box is not shown, so it is sized by hand before widths and heights are read.
    box.adjustSize();

    const QWidget* text = box.findChild<QWidget*>("text");
    ASSERT_NE(text, nullptr);
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    EXPECT_LE(text->width(), halfScreen);
    // A clipped single line would pass the width check too; three font lines of height show that
    // the text wrapped.
    EXPECT_GE(text->height(), 3 * text->fontMetrics().height());
    EXPECT_GE(box.width(), text->width() + 32);  // the icon beside it
}

TEST(ErrorBox, WordWiderThanHalfTheScreenBreaksAnywhere) {
    // A run of 300 letters offers no gap between words, so wrapping at words alone would exceed
    // half the screen.
    const QString longName = "Cannot open file \"/tmp/" + QString(300, 'n') + ".bmp\". No such file";
    ErrorBox box("Korvanix 1.0", longName);
    box.adjustSize();

    const QWidget* text = box.findChild<QWidget*>("text");
    ASSERT_NE(text, nullptr);
    const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;
    EXPECT_LE(text->width(), halfScreen);
    EXPECT_GE(text->height(), 2 * text->fontMetrics().height());
    EXPECT_LE(box.width(), halfScreen + 100) << "the OK button stays on the screen";
}

TEST(ErrorBox, IsCentredOnTheScreen) {
    // Only compared with null afterwards, to tell that the action ran and centre was set.
    ErrorBox* seen = nullptr;
    QPoint centre;
    ModalBoxWatcher watcher([&](ErrorBox& box) {
        seen = &box;
        centre = box.frameGeometry().center();
        box.reject();
    });

    ShowErrorBox("No bitmap image to convert !");

    ASSERT_NE(seen, nullptr);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The two offsets are added: one pixel off in x or y passes, one in each gives 2 and fails.
    EXPECT_LE((centre - screenCentre).manhattanLength(), 1);
}

// Run by app.error_box_on_dense_screen, on a screen of twice the density.
TEST(ErrorBoxOnDenseScreen, StopIconIsDrawnAtDevicePixels) {
    if (qApp->devicePixelRatio() < 2)
        GTEST_SKIP() << "needs a screen of twice the density";
    ErrorBox box("Error", "No bitmap image to convert !");

    const auto* icon = box.findChild<QLabel*>();
    ASSERT_NE(icon, nullptr);
    const QPixmap pixmap = icon->pixmap();
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0);
    // The loop below reads up to pixel (63, 63), so a smaller pixmap has to end the test here.
    ASSERT_EQ(pixmap.size(), QSize(64, 64));
    // A 32-pixel icon doubled would show each of its pixels as a 2 x 2 block.
    const QImage image = pixmap.toImage();
    bool finerThanBlocks = false;
    for (int y = 0; y < 64 && !finerThanBlocks; y += 2)
        for (int x = 0; x < 64 && !finerThanBlocks; x += 2)
            finerThanBlocks = image.pixel(x, y) != image.pixel(x + 1, y) ||
                              image.pixel(x, y) != image.pixel(x, y + 1) ||
                              image.pixel(x, y) != image.pixel(x + 1, y + 1);
    EXPECT_TRUE(finerThanBlocks) << "the icon is a 32-pixel one doubled";
}

}  // namespace korvanix::test
