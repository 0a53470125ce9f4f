/*
 * Checks how a failure becomes an error box: its title, the full stop added to its message or not,
 * the release of the mouse, and the owner and modality of the box. ReportFailure returns only
 * after the modal box has closed, so each test first creates a ModalBoxWatcher, whose timer sees
 * the box from inside the event loop and closes it. The recorded title and text are asserted after
 * the call. State that holds just while the box is open is copied out by onBox or by the test's
 * own action.
 */
#include <gtest/gtest.h>

#include <new>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/ReportFailure.h"
#include "failure/Failure.h"
#include "tests/app/ModalBoxWatcher.h"

namespace korvanix::test {

using korvanix::ReportFailure;

namespace {

struct FullStopCase {
    const char* message;
    const char* shown;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const FullStopCase& c, std::ostream* os) {
    *os << '"' << c.message << '"';
}

}  // namespace

class ReportFailureFullStop : public testing::TestWithParam<FullStopCase> {};

TEST_P(ReportFailureFullStop, ShowsTheMessageUnderTheApplicationTitle) {
    ModalBoxWatcher watcher;

    ReportFailure(std::make_exception_ptr(korvanix::EWriteError(GetParam().message)));

    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].title, "Korvanix 1.0");
    EXPECT_EQ(watcher.Seen()[0].text, QString::fromUtf8(GetParam().shown));
}

// The rows pin down one rule: a full stop is added when the last character's code is above that of
// ".", as for letters, digits and "/" (0x2F). It is not added for "." itself or for lower codes
// such as "-" (0x2D), ")", "!", a quote, a blank or a line feed. An empty message stays empty.
INSTANTIATE_TEST_SUITE_P(Texts, ReportFailureFullStop,
                         testing::Values(FullStopCase{"Stream write error", "Stream write error."},
                                         FullStopCase{"Icon image is not valid", "Icon image is not valid."},
                                         FullStopCase{"Code: 5", "Code: 5."},
                                         FullStopCase{"Ends in a slash /", "Ends in a slash /."},  // just above "."
                                         FullStopCase{"Already ends.", "Already ends."},
                                         FullStopCase{"No bitmap image to convert !", "No bitmap image to convert !"},
                                         FullStopCase{"In brackets (x)", "In brackets (x)"},
                                         FullStopCase{"Quoted \"x\"", "Quoted \"x\""},
                                         FullStopCase{"Ends in a dash -", "Ends in a dash -"},  // just below "."
                                         FullStopCase{"Trailing blank ", "Trailing blank "},
                                         FullStopCase{"System Error.  Code: 5.\r\nAccess denied\r\n",
                                                      "System Error.  Code: 5.\r\nAccess denied\r\n"},
                                         FullStopCase{"Cannot create file \"/tmp/ü\". Permission denied",
                                                      "Cannot create file \"/tmp/ü\". Permission denied."},
                                         FullStopCase{"", ""}));

TEST(ReportFailure, MessageTextOverloadAppliesTheSameRule) {
    ModalBoxWatcher watcher;

    ReportFailure(QString("Rename to new.bmp failed"));

    ASSERT_EQ(watcher.Seen().size(), 1u);
    // The dot inside new.bmp does not count; the last character, "d", decides.
    EXPECT_EQ(watcher.Seen()[0].text, "Rename to new.bmp failed.");
}

TEST(ReportFailure, OutOfMemoryIsShownWithItsOwnText) {
    ModalBoxWatcher watcher;

    ReportFailure(std::make_exception_ptr(std::bad_alloc()));

    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, "Out of memory.");
}

TEST(ReportFailure, ReleasesTheMouseGrabBeforeShowing) {
    QPushButton button("Convert >>");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    button.grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), &button);
    // Starts as the button, not null, so the last check fails if onBox did not run.
    QWidget* grabberWhileShown = &button;
    ModalBoxWatcher watcher;
    // The watcher calls onBox before the action that closes the box, so the grab is read while the
    // box is up.
    watcher.onBox = [&] { grabberWhileShown = QWidget::mouseGrabber(); };

    ReportFailure(std::make_exception_ptr(korvanix::EReadError(korvanix::messages::kStreamRead)));

    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(grabberWhileShown, nullptr);
}

TEST(ReportFailure, IsOwnedByTheActiveWindowAndModalToTheApplication) {
    QWidget window;
    window.show();
    window.activateWindow();
    // The owner is expected to be the active window, so activation must be complete before the
    // failure is reported.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    ModalBoxWatcher watcher([&](korvanix::ErrorBox& box) {
        owner = box.parentWidget();
        modality = box.windowModality();
        box.reject();
    });

    ReportFailure(std::make_exception_ptr(korvanix::EInvalidGraphic(korvanix::messages::kBitmapNotValid)));

    EXPECT_EQ(owner, &window);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));  // given back when the box closes
}

}  // namespace korvanix::test
