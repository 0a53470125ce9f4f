// The About window on the offscreen platform with two monitors: layout,
// picture, keys, the link's colour and pointer, and where the window shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/About.h"
#include "failure/Failure.h"
#include "tests/about/TestJpeg.h"

namespace korvanix::test {

// Records the addresses the desktop was asked to open instead of opening them.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name with the address as argument, so the class
    // needs Q_OBJECT and the name has to match the string given to setUrlHandler.
    void Open(const QUrl& url) { urls.append(url); }
};

namespace {

// The monitors stand side by side with their tops level: the right one starts at x 1024, where the
// left one ends, so a point such as (1500, 333) lies on the right one. The two rectangles have to
// agree with the screens the platform is started with, since SetUp checks just their number.
const QRect kLeftMonitor(0, 0, 1024, 768);
const QRect kRightMonitor(1024, 0, 1280, 1024);

// Gives each test a fresh About window owned by a main window that is shown and active on the
// right monitor. The main window has to be active first, because the place of the first showing
// follows from the active window's monitor.
class AboutBoxTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "the tests expect two monitors";
        owner_ = std::make_unique<QWidget>();
        owner_->setWindowTitle(QStringLiteral("main window"));
        owner_->resize(565, 238);
        owner_->move(kRightMonitor.left() + 100, 100);
        owner_->show();
        owner_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(owner_.get()));
        box_ = new TAboutBox(owner_.get());
        // Code that reaches the window through AboutBox thereby meets this test's own instance.
        AboutBox = box_;
    }

    void TearDown() override {
        // The box goes before its owner. When an assertion ended SetUp early, box_ is still null
        // and deleting it does nothing.
        delete box_.data();
        owner_.reset();
    }

    // Runs the window modally while act does its part; gives up after five
    // seconds rather than hang.
    int ExecWhile(std::function<void()> act) {
        // A timer of zero length fires once the loop inside exec runs, so act meets the window
        // already shown modally. Both timers have box_ as their context, so a five-second timer
        // still pending dies with the box. Its result 99 can't be mistaken for the 0 and 1 the
        // tests expect.
        QTimer::singleShot(0, box_, act);
        QTimer::singleShot(5000, box_, [this] { box_->done(99); });
        return box_->exec();
    }

    void ShowBox() {
        box_->show();
        // The pointer helpers send their events to the window's handle, so the window has to be on
        // screen before they are used.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box_));
    }

    // Moves the pointer, as the window system does, onto the widget's point.
    void PointAt(QWidget* widget, QPoint local) { QTest::mouseMove(box_->windowHandle(), widget->mapTo(box_, local)); }
    void PointAt(QWidget* widget) { PointAt(widget, widget->rect().center()); }

    QColor CommentsColour() const { return box_->Comments->palette().color(QPalette::WindowText); }
    Qt::CursorShape CommentsCursor() const { return box_->Comments->cursor().shape(); }

    std::unique_ptr<QWidget> owner_;
    QPointer<TAboutBox> box_;
};

TEST_F(AboutBoxTest, IsAFixedDialogWithACloseButtonOnly) {
    EXPECT_EQ(box_->windowTitle(), QStringLiteral("Korvanix 1.0"));
    EXPECT_EQ(box_->size(), QSize(266, 213));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(box_->minimumSize(), QSize(266, 213));
    EXPECT_EQ(box_->maximumSize(), QSize(266, 213));
    const Qt::WindowFlags flags = box_->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(box_->isVisible());
}

TEST_F(AboutBoxTest, ControlsHaveTheirPlacesAndParents) {
    struct Placed {
        const char* name;
        QWidget* control;
        QWidget* parent;
        QRect geometry;
    };
    // Places are relative to the parent: the picture at (68, 77) in a panel at (8, 8) is at (76,
    // 85) in the window.
    const Placed table[] = {
        {"Panel1", box_->Panel1, box_, QRect(8, 8, 249, 169)},
        {"Image1", box_->Image1, box_->Panel1, QRect(68, 77, 105, 81)},
        {"OKButton", box_->OKButton, box_, QRect(95, 182, 75, 25)},
    };
    for (const Placed& p : table) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.control->parentWidget(), p.parent);
        EXPECT_EQ(p.control->geometry(), p.geometry);
    }
    EXPECT_EQ(box_->OKButton->text(), QStringLiteral("OK"));
    EXPECT_TRUE(box_->OKButton->isDefault());
}

TEST_F(AboutBoxTest, LabelsShowTheirTextsSizedToFitInsideThePanel) {
    struct Label {
        QLabel* label;
        QString text;
        QPoint topLeft;
    };
    const Label table[] = {
        {box_->ProductName, QStringLiteral("Korvanix"), {88, 8}},
        {box_->Version, QStringLiteral("V1.0"), {110, 29}},
        {box_->Copyright, QStringLiteral("\u00a9 2026 Korvanix Works"), {55, 42}},
        {box_->Comments, QStringLiteral("www.example.org/korvanix"), {63, 61}},
    };
    // The panel's frame is two bevels, one inside the other, so the room for labels shrinks by
    // twice the bevel width on each side.
    const int bevels = 2 * AboutPanel::kBevelWidth;
    const QRect inside = box_->Panel1->rect().adjusted(bevels, bevels, -bevels, -bevels);
    for (const Label& l : table) {
        SCOPED_TRACE(l.text.toStdString());
        EXPECT_EQ(l.label->parentWidget(), box_->Panel1);
        EXPECT_EQ(l.label->text(), l.text);
        EXPECT_EQ(l.label->pos(), l.topLeft);
        // A label as large as its size hint shows its whole text in whatever font was found; the
        // check on the frame then catches a font that makes it too wide.
        EXPECT_EQ(l.label->size(), l.label->sizeHint());
        EXPECT_TRUE(inside.contains(l.label->geometry())) << "spills over the panel's frame";
    }
}

TEST_F(AboutBoxTest, FontsAreTheWindowsEightPointAndABoldTenPointName) {
    // The expected family depends on the machine: the named font where it is installed, otherwise
    // the system's general font.
    const QString family = QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif"))
                               ? QStringLiteral("MS Sans Serif")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    EXPECT_EQ(box_->font().family(), family);
    EXPECT_EQ(box_->font().pointSize(), 8);
    EXPECT_EQ(box_->Copyright->font().pointSize(), 8);
    EXPECT_EQ(box_->ProductName->font().family(), family);
    EXPECT_EQ(box_->ProductName->font().pointSize(), 10);
    EXPECT_TRUE(box_->ProductName->font().bold());
}

TEST_F(AboutBoxTest, OnlyTheButtonTakesTheFocus) {
    // Compares two truths: a widget refuses the focus exactly when it is not the OK button. The
    // search goes down through the children's children, so the labels in the panel are covered
    // too.
    for (QWidget* w : box_->findChildren<QWidget*>())
        EXPECT_EQ(w->focusPolicy() == Qt::NoFocus, w != box_->OKButton) << w->metaObject()->className();
}

TEST_F(AboutBoxTest, StoredPictureFills105By78FromTheTopLeft) {
    EXPECT_EQ(box_->Image1->Picture().size(), QSize(245, 184));
    // The picture keeps its proportions in a view of 105 by 81. The width is the tighter side: 184
    // * 105 / 245 is 78.86, cut down to 78, which leaves three rows free below.
    EXPECT_EQ(box_->Image1->PictureRect(), QRect(0, 0, 105, 78));
}

TEST_F(AboutBoxTest, PictureIsDrawnInItsRectangleAndNothingBelow) {
    box_->LoadPicture(EncodeJpeg(Filled(200, 100, Qt::red)));
    // Here 100 * 105 / 200 gives 52.5, again cut down, so the last picture row is 51.
    ASSERT_EQ(box_->Image1->PictureRect(), QRect(0, 0, 105, 52));
    const QImage shot = box_->grab().toImage();
    const QPoint origin = box_->Image1->mapTo(box_, QPoint(0, 0));
    const QColor face = box_->palette().color(QPalette::Window);
    // The picture's bottom right pixel. JPEG changes colours slightly, so red is tested by bounds,
    // while the pixel one row lower has to be exactly the window's face colour.
    const QColor inside = shot.pixelColor(origin + QPoint(104, 51));
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    EXPECT_EQ(shot.pixel(origin + QPoint(104, 52)), face.rgb());
    EXPECT_EQ(shot.pixel(origin + QPoint(50, 80)), face.rgb());
}

TEST_F(AboutBoxTest, BrokenPictureLeavesTheViewEmptyAndTheWindowWorking) {
    const QByteArray good = EncodeJpeg(Filled(64, 64, Qt::red));
    box_->LoadPicture(good.left(good.size() / 2));
    EXPECT_TRUE(box_->Image1->Picture().isNull());
    // Without a picture the rectangle is the whole view, not an empty one.
    EXPECT_EQ(box_->Image1->PictureRect(), QRect(0, 0, 105, 81));
    const QImage shot = box_->grab().toImage();
    EXPECT_EQ(shot.pixel(box_->Image1->mapTo(box_, QPoint(10, 10))), box_->palette().color(QPalette::Window).rgb());
    EXPECT_EQ(ExecWhile([this] { QTest::keyClick(box_->windowHandle(), Qt::Key_Return); }), 1);
}

TEST_F(AboutBoxTest, PanelIsFramedByALoweredThenARaisedBevel) {
    const QImage shot = box_->Panel1->grab().toImage();
    const QColor shadow = box_->palette().color(QPalette::Dark);
    const QColor highlight = box_->palette().color(QPalette::Light);
    struct Pixel {
        QPoint at;
        QColor colour;
    };
    // The panel is 249 by 169, so its last pixel is (248, 168). The outer bevel is dark at the top
    // left and light at the bottom right, which looks lowered; the inner one is the reverse. Pixel
    // 2 still belongs to the outer bevel and pixel 3 to the inner, so each is three pixels wide.
    const Pixel table[] = {
        {{0, 0}, shadow},    {{2, 100}, shadow},    {{248, 168}, highlight}, {{100, 166}, highlight},
        {{3, 3}, highlight}, {{5, 100}, highlight}, {{245, 165}, shadow},    {{100, 163}, shadow},
    };
    for (const Pixel& p : table)
        EXPECT_EQ(shot.pixel(p.at), p.colour.rgb()) << p.at.x() << "," << p.at.y();
}

// Runs the same test for the main Return key and the keypad's Enter, which Qt reports as different
// keys.
class EnterKey : public AboutBoxTest, public testing::WithParamInterface<Qt::Key> {};

TEST_P(EnterKey, ClosesWithOk) {
    EXPECT_EQ(ExecWhile([this] { QTest::keyClick(box_->windowHandle(), GetParam()); }), 1);
    EXPECT_FALSE(box_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(AboutBoxTest, EnterKey, testing::Values(Qt::Key_Return, Qt::Key_Enter));

TEST_F(AboutBoxTest, EscapeDoesNotClose) {
    bool openAfterEscape = false;
    const int result = ExecWhile([&] {
        QTest::keyClick(box_->windowHandle(), Qt::Key_Escape);
        // Noted while the modal loop still runs, because after exec the window is hidden whichever
        // way it was closed.
        openAfterEscape = box_->isVisible();
        box_->OKButton->click();
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(result, 1);
}

TEST_F(AboutBoxTest, CloseButtonClosesWithCancel) {
    // Closing the window's handle takes the way of the title bar's button, and QDialog answers a
    // close with Rejected, which is 0.
    EXPECT_EQ(ExecWhile([this] { box_->windowHandle()->close(); }), 0);
    EXPECT_FALSE(box_->isVisible());
}

TEST_F(AboutBoxTest, AddressTurnsBlueWithTheHandAndBackToBlackWithTheArrow) {
    ShowBox();
    // Before the pointer has been anywhere the label has the application's text colour, which need
    // not be pure black.
    EXPECT_EQ(CommentsColour(), QApplication::palette().color(QPalette::WindowText));

    struct Step {
        const char* where;
        std::function<void()> point;
        QColor colour;
        Qt::CursorShape cursor;
    };
    const QColor blue(0, 0, 255), black(0, 0, 0);
    // The steps build on each other, as the label keeps its look until something changes it. Bare
    // panel, its frame and the window's surface turn it back to black; the picture, the product
    // name and the OK button leave it blue, so those three must follow a step that made it blue.
    const Step steps[] = {
        {"address", [&] { PointAt(box_->Comments); }, blue, Qt::PointingHandCursor},
        {"panel",
         [&] {
             PointAt(box_->Panel1, {20, 150});
         },
         black, Qt::ArrowCursor},
        {"address again",
         [&] {
             PointAt(box_->Comments, {2, 2});
         },
         blue, Qt::PointingHandCursor},
        {"window surface",
         [&] {
             // This point is on the window itself: the panel ends above y 177 and the OK button
             // starts at x 95.
             PointAt(box_, {3, 195});
         },
         black, Qt::ArrowCursor},
        {"address once more", [&] { PointAt(box_->Comments); }, blue, Qt::PointingHandCursor},
        {"picture", [&] { PointAt(box_->Image1); }, blue, Qt::PointingHandCursor},
        {"product name", [&] { PointAt(box_->ProductName); }, blue, Qt::PointingHandCursor},
        {"OK button", [&] { PointAt(box_->OKButton); }, blue, Qt::PointingHandCursor},
        {"panel's frame",
         [&] {
             PointAt(box_->Panel1, {1, 1});
         },
         black, Qt::ArrowCursor},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        s.point();
        EXPECT_EQ(CommentsColour(), s.colour);
        EXPECT_EQ(CommentsCursor(), s.cursor);
    }
}

// Closing hides the window without resetting the label, so both looks are tried: blue kept over
// one closing, then black over the next.
TEST_F(AboutBoxTest, AddressLookOutlastsClosing) {
    ShowBox();
    PointAt(box_->Comments);
    box_->close();
    ShowBox();
    EXPECT_EQ(CommentsColour(), QColor(0, 0, 255));
    EXPECT_EQ(CommentsCursor(), Qt::PointingHandCursor);
    PointAt(box_, {3, 195});
    box_->close();
    ShowBox();
    EXPECT_EQ(CommentsColour(), QColor(0, 0, 0));
    EXPECT_EQ(CommentsCursor(), Qt::ArrowCursor);
}

TEST_F(AboutBoxTest, ClickingTheAddressOpensItAndLeavesTheWindowOpen) {
    OpenedAddresses opened;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "Open");
    ShowBox();
    QTest::mouseClick(box_->windowHandle(), Qt::LeftButton, {}, box_->Comments->mapTo(box_, QPoint(5, 5)));
    // The handler is removed before the first assertion, since a failed ASSERT leaves the test at
    // once and would keep a handler pointing to a destroyed object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl(QStringLiteral("https://www.example.org/korvanix")));
    EXPECT_TRUE(box_->isVisible());
}

TEST_F(AboutBoxTest, AddressWithoutHandlerRaisesAFailureWithTheReason) {
    QList<QUrl> asked;
    // Stands in for the desktop and reports that nothing could open the address, which
    // CommentsClick has to turn into an exception.
    box_->OpenAddress = [&asked](const QUrl& address) {
        asked.append(address);
        return false;
    };
    try {
        box_->CommentsClick();
        // Reached when CommentsClick returns normally, so a missing exception fails the test
        // rather than passing unnoticed.
        FAIL() << "no failure raised";
    } catch (const korvanix::Exception& failure) {
        EXPECT_STREQ(failure.what(),
                     "Open of https://www.example.org/korvanix failed\nNo program to open web addresses is set up");
    }
    EXPECT_EQ(asked, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/korvanix"))});
}

TEST_F(AboutBoxTest, FirstShowingIsCentredOnTheActiveWindowsMonitorLaterOnesStayPut) {
    ShowBox();
    // For a frame 266 wide the left edge is expected at 1024 + (1280 - 266) / 2 = 1531, give or
    // take one pixel.
    const QRect frame = box_->frameGeometry();
    // Centred to the pixel: an odd difference of sizes is halved either way.
    EXPECT_LE(std::abs(frame.left() - (kRightMonitor.left() + (kRightMonitor.width() - frame.width()) / 2)), 1);
    EXPECT_LE(std::abs(frame.top() - (kRightMonitor.top() + (kRightMonitor.height() - frame.height()) / 2)), 1);

    // The user drags the window elsewhere, closes it, and opens it again from
    // the main window, which meanwhile went to the other monitor.
    box_->windowHandle()->setPosition(QPoint(1500, 333));
    // The move comes back to the widget as a window system event, so the test waits until the
    // widget knows its new place before closing it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return box_->geometry().topLeft() == QPoint(1500, 333); }));
    box_->close();
    // With the main window active on the left monitor, a box that centred itself again would land
    // there and miss (1500, 333).
    owner_->move(kLeftMonitor.topLeft() + QPoint(50, 50));
    owner_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner_.get()));
    ShowBox();
    EXPECT_EQ(box_->geometry().topLeft(), QPoint(1500, 333));
}

}  // namespace

}  // namespace korvanix::test

#include "AboutBoxTest.moc"
