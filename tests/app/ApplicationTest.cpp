/*
 * Checks how the program survives exceptions that escape event handlers, and how it names itself,
 * ends its loop and treats Qt's own settings. Handlers are made to throw through several ways of
 * event delivery, while a ModalBoxWatcher notes the title and text of the message boxes that
 * follow. The tests rely on the Application object that the test program's main creates before
 * running them.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "app/Application.h"
#include "failure/Failure.h"
#include "tests/app/ModalBoxWatcher.h"

namespace korvanix::test {

namespace {

void ThrowStreamWriteError() {
    throw korvanix::EWriteError(korvanix::messages::kStreamWrite);
}

// A window whose first showing fails, as loading the command-line bitmap can.
class FailingShowWindow : public QWidget {
protected:
    // Qt calls this from within show(), so the exception arises while the window is still being
    // shown.
    void showEvent(QShowEvent*) override { ThrowStreamWriteError(); }
};

class FailingEventReceiver : public QObject {
protected:
    bool event(QEvent* event) override {
        // Just the posted user event fails; other events the object receives, such as those from
        // being given a parent, are handled as usual.
        if (event->type() == QEvent::User)
            ThrowStreamWriteError();
        return QObject::event(event);
    }
};

// The watcher's list keeps growing, so a second report is awaited with a count of 2. Gives false
// after five seconds instead of hanging.
bool WaitForBoxes(const ModalBoxWatcher& watcher, std::size_t count) {
    return QTest::qWaitFor([&] { return watcher.Seen().size() >= count; }, 5000);
}

// Each way an event reaches a handler: input, timer, posted event, queued call.
struct FailureSource {
    // The failure is raised by a function that gets the window, so each case can attach its
    // button, timer or receiver to it and have it vanish with the window.
    const char* name;
    std::function<void(QWidget& window)> raise;
};

void PrintTo(const FailureSource& source, std::ostream* os) {
    *os << source.name;
}

}  // namespace

class FailureEscapingAHandler : public testing::TestWithParam<FailureSource> {};

TEST_P(FailureEscapingAHandler, IsReportedAndTheProgramGoesOn) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Created before the failure is raised, so that the first box can't be missed.
    ModalBoxWatcher watcher;

    GetParam().raise(window);
    ASSERT_TRUE(WaitForBoxes(watcher, 1));
    EXPECT_EQ(watcher.Seen()[0].title, "Korvanix 1.0");
    EXPECT_EQ(watcher.Seen()[0].text, "Stream write error.");

    // The loop goes on: the same failure again is reported again, and
    // ordinary work still runs.
    GetParam().raise(window);
    ASSERT_TRUE(WaitForBoxes(watcher, 2));
    // An ordinary timer proves that the loop still delivers work after two failures.
    bool ran = false;
    QTimer::singleShot(0, &window, [&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 5000));
    EXPECT_TRUE(window.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FailureEscapingAHandler,
    testing::Values(FailureSource{"ButtonClick",
                                  [](QWidget& window) {
                                      // The test raises each failure twice on one window, so the
                                      // second time the button made earlier is used again rather
                                      // than a second one laid over it.
                                      auto* button = window.findChild<QPushButton*>();
                                      if (!button) {
                                          button = new QPushButton("Save Icon...", &window);
                                          QObject::connect(button, &QPushButton::clicked, &ThrowStreamWriteError);
                                          button->show();
                                      }
                                      QTest::mouseClick(button, Qt::LeftButton);
                                  }},
                    FailureSource{"Timer",
                                  [](QWidget& window) { QTimer::singleShot(0, &window, &ThrowStreamWriteError); }},
                    FailureSource{"PostedEvent",
                                  [](QWidget& window) {
                                      auto* receiver = new FailingEventReceiver;
                                      receiver->setParent(&window);
                                      // The event queue takes ownership of the event, so it has to
                                      // be made with new; the receiver belongs to the window.
                                      QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
                                  }},
                    FailureSource{"QueuedCall", [](QWidget& window) {
                                      // Queued on purpose: a direct call would throw straight into
                                      // the test instead of out of the event loop.
                                      QMetaObject::invokeMethod(&window, &ThrowStreamWriteError, Qt::QueuedConnection);
                                  }}));

TEST(Application, FailureInFirstShowingIsReportedBeforeTheWindowAppearsAndShowingGoesOn) {
    FailingShowWindow window;
    // Starts as true, so the check below passes only if the box really appeared and the callback
    // ran.
    bool windowOnScreenAtReport = true;
    ModalBoxWatcher watcher;
    // The window may have no handle yet at this point, hence the test for null first.
    watcher.onBox = [&] { windowOnScreenAtReport = window.windowHandle() && window.windowHandle()->isVisible(); };

    window.show();

    // No waiting is needed, because the failure is met and reported before show() returns.
    ASSERT_EQ(watcher.Seen().size(), 1u);
    EXPECT_EQ(watcher.Seen()[0].text, "Stream write error.");
    EXPECT_FALSE(windowOnScreenAtReport);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(Application, FailureThatIsNoStandardExceptionGetsAGenericText) {
    QWidget window;
    window.show();
    ModalBoxWatcher watcher;

    // An int has no what() to show, so the report has to fall back on a fixed text.
    QTimer::singleShot(0, &window, [] { throw 42; });

    ASSERT_TRUE(WaitForBoxes(watcher, 1));
    EXPECT_EQ(watcher.Seen()[0].text, "Unknown failure.");
}

TEST(Application, IsNamedKorvanix) {
    EXPECT_EQ(QCoreApplication::applicationName(), "Korvanix 1.0");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Korvanix 1.0");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "1.0");
    // The installed desktop entry is named after it.
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.korvanix");
}

TEST(Application, ClosingTheMainWindowEndsTheLoopWithZeroWhileAHiddenWindowExists) {
    QWidget mainWindow;
    QDialog hiddenDialog(&mainWindow);  // like the About window: created, never shown
    QWidget hiddenTopLevel;             // a hidden window of its own
    mainWindow.show();
    QTimer::singleShot(0, &mainWindow, [&] { mainWindow.close(); });
    // The result 2 tells a loop that had to be stopped from one that ended by itself with 0.
    QTimer::singleShot(5000, &mainWindow, [] { QCoreApplication::exit(2); });  // the loop did not end

    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(Application, KeepsNoSettingsForQtEither) {
    // What the save dialog does with its history and last folder.
    QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    EXPECT_FALSE(settings.contains(QStringLiteral("FileDialog/lastVisited")));
    settings.setValue(QStringLiteral("FileDialog/lastVisited"), QStringLiteral("file:///proc"));
    settings.sync();
    // The settings file is placed below /dev/null, which is no directory, so nothing can be
    // created there and writing has to end in an error. The checks that follow confirm that no
    // file appeared and that the path is the intended one.
    EXPECT_NE(settings.status(), QSettings::NoError);
    EXPECT_FALSE(QFileInfo::exists(settings.fileName())) << settings.fileName().toStdString();
    EXPECT_TRUE(settings.fileName().startsWith(QStringLiteral("/dev/null/"))) << settings.fileName().toStdString();
}

}  // namespace korvanix::test
