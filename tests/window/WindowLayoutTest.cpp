// The main window as laid out at start: frame, controls and their places,
// texts and hints, the size list, the menu, focus order, glyphs, placement.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "ui/common/WindowPlacement.h"
#include "ui/window/BitmapButton.h"
#include "ui/window/HintTimer.h"
#include "ui/window/PictureView.h"
#include "ui/window/SizeComboBox.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

// Shows a TForm1 and compares its geometry, stacking, texts, glyphs, menu, focus chain, placement
// and hints with fixed expectations. Each fixture test gets its own form, shown and exposed before
// the test body runs, so nothing carries over between them. The centring arithmetic is also tested
// alone, with plain rectangles and no window.
class WindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        form_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    }

    TForm1 form_;
};

TEST_F(WindowLayout, ClientAreaIsFixedBelowTheMenuBar) {
    EXPECT_EQ(form_.windowTitle(), "Korvanix 1.0");
    // QRect::bottom() is the last row inside the rectangle, so one more gives the first row below
    // the menu bar. The other heights are counted from there, which leaves the bar's own height
    // open.
    const int menuBottom = form_.MainMenu1->geometry().bottom() + 1;
    EXPECT_EQ(form_.centralWidget()->geometry(), QRect(0, menuBottom, 565, 219));
    EXPECT_EQ(form_.StatusBar1->geometry(), QRect(0, menuBottom + 219, 565, 19));
    // 238 is the client height 219 plus the status bar's 19.
    EXPECT_EQ(form_.size(), QSize(565, menuBottom + 238));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form_.minimumSize(), form_.maximumSize());
    EXPECT_FALSE(form_.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form_.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form_.StatusBar1->isSizeGripEnabled());
}

TEST_F(WindowLayout, KeyControlsSitWhereLaidOut) {
    struct Place {
        QWidget* widget;
        QRect geometry;
    };
    // Each geometry is relative to the widget's parent. The numbers hang together: panels of 169
    // and 396 fill the width of 565, and the tree host starts at 1 + 24 = 25 and ends at 25 + 193
    // = 218, one pixel short of the panel's 219. Changing one means changing its neighbours.
    const Place places[] = {
        {form_.Panel1, {0, 0, 169, 219}},      {form_.Panel2, {1, 1, 167, 24}},
        {form_.TreeHost(), {1, 25, 167, 193}}, {form_.Panel3, {169, 0, 396, 219}},
        {form_.Bevel1, {14, 24, 186, 186}},    {form_.Image1, {14, 24, 186, 186}},
        {form_.BitBtn1, {208, 24, 105, 113}},  {form_.BitBtn2, {208, 145, 75, 65}},
        {form_.BitBtn3, {310, 145, 75, 65}},   {form_.ComboBox1, {320, 25, 65, 21}},
        {form_.Bevel2, {320, 68, 33, 33}},     {form_.Image2, {320, 69, 32, 32}},
    };
    for (const Place& place : places)
        EXPECT_EQ(place.widget->geometry(), place.geometry) << place.widget->objectName().toStdString();

    EXPECT_EQ(form_.Label3->pos(), QPoint(3, 5));
    EXPECT_EQ(form_.Label1->pos(), QPoint(14, 6));
    EXPECT_EQ(form_.Label4->pos(), QPoint(320, 6));
    EXPECT_EQ(form_.Label2->pos(), QPoint(320, 53));
    // Views over the bevels, buttons and the size list above the views.
    const QObjectList& children = form_.Panel3->children();
    // Qt paints later children over earlier siblings, so the higher index is the one in front.
    // Raising or lowering a widget changes its place in this list too.
    EXPECT_LT(children.indexOf(form_.Bevel1), children.indexOf(form_.Image1));
    EXPECT_LT(children.indexOf(form_.Bevel2), children.indexOf(form_.Image2));
    EXPECT_LT(children.indexOf(form_.Image2), children.indexOf(form_.BitBtn1));
    EXPECT_LT(children.indexOf(form_.Image1), children.indexOf(form_.ComboBox1));
}

TEST_F(WindowLayout, TextsAndHints) {
    EXPECT_EQ(form_.Label3->text(), "Select a bitmap file:");
    EXPECT_EQ(form_.Label1->text(), "Bitmap:");
    EXPECT_EQ(form_.Label4->text(), "Icon Size:");
    EXPECT_EQ(form_.Label2->text(), "Icon:");
    EXPECT_EQ(form_.BitBtn1->text(), "Convert >>");
    EXPECT_EQ(form_.BitBtn2->text(), "Clear All");
    EXPECT_EQ(form_.BitBtn3->text(), "Save Icon...");
    EXPECT_EQ(form_.StatusText(), "No bitmap image selected");

    EXPECT_EQ(form_.Image1->toolTip(), "Source bitmap image");
    EXPECT_EQ(form_.BitBtn1->toolTip(), "Convert selected bitmap to icon");
    EXPECT_EQ(form_.BitBtn2->toolTip(), "Clear all fields");
    EXPECT_EQ(form_.BitBtn3->toolTip(), "Save icon image");
    EXPECT_EQ(form_.ComboBox1->toolTip(), "Select the icon size");
    EXPECT_EQ(form_.Image2->toolTip(), "Target icon");
    // The casts give the braced list a single element type; with mixed pointer types it would not
    // compile.
    for (QWidget* unhinted : {static_cast<QWidget*>(form_.Label1), static_cast<QWidget*>(form_.Panel3),
                              static_cast<QWidget*>(form_.Bevel1), static_cast<QWidget*>(form_.StatusBar1)})
        EXPECT_TRUE(unhinted->toolTip().isEmpty());
}

TEST_F(WindowLayout, EveryControlUsesTheWindowFont) {
    EXPECT_EQ(form_.font().pointSize(), 8);
    EXPECT_EQ(form_.Label1->font(), form_.font());
    EXPECT_EQ(form_.BitBtn1->font(), form_.font());
    EXPECT_EQ(form_.ComboBox1->font(), form_.font());
}

// The text matches item 1 while the current index is -1, so the size shown at start can be read
// from the text but not from the index.
TEST_F(WindowLayout, SizeListStartsWithTextAndNoItemSelected) {
    QComboBox* box = form_.ComboBox1;
    EXPECT_TRUE(box->isEditable());
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), "16x16");
    EXPECT_EQ(box->itemText(1), "32x32");
    EXPECT_EQ(box->itemText(2), "48x48");
    EXPECT_EQ(box->itemText(3), "64x64");
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->currentText(), "32x32");
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->view()->sizeHintForRow(i), 13) << i;
}

TEST_F(WindowLayout, ButtonsStartWithIdleGlyphs) {
    // Asserted, not just expected, because the next lines index the list at 2 and 3.
    ASSERT_EQ(form_.ImageList1.size(), 5);
    EXPECT_EQ(form_.BitBtn1->Glyph(), form_.ImageList1[2]);
    EXPECT_EQ(form_.BitBtn3->Glyph(), form_.ImageList1[3]);
    EXPECT_FALSE(form_.BitBtn2->Glyph().isNull());
}

TEST_F(WindowLayout, GlyphSitsBelowCaptionCentredWithTheCaption) {
    for (BitmapButton* button : {form_.BitBtn1, form_.BitBtn2, form_.BitBtn3}) {
        const QRect caption = button->CaptionRect();
        const QRect glyph = button->GlyphRect();
        EXPECT_EQ(glyph.size(), QSize(32, 32));
        EXPECT_EQ(glyph.top(), caption.bottom() + 1 + 4) << "4 pixels between caption and glyph";
        // An odd remainder cannot be halved evenly, hence the tolerance of 1: a button 105 wide
        // leaves 73 pixels beside a 32 pixel glyph, split as 36 and 37.
        EXPECT_LE(std::abs(glyph.left() - (button->width() - 1 - glyph.right())), 1) << "centred across";
        const int above = caption.top();
        // Counts the rows under the glyph; height - 1 is the button's last row, to match the
        // inclusive bottom().
        const int below = button->height() - 1 - glyph.bottom();
        EXPECT_LE(std::abs(above - below), 1) << "caption and glyph centred together";
    }
}

TEST_F(WindowLayout, MenuCarriesAutomaticAccessLetters) {
    const QList<QAction*> bar = form_.MainMenu1->actions();
    ASSERT_EQ(bar.size(), 3);
    EXPECT_EQ(bar[0]->text(), "&File");
    EXPECT_EQ(bar[1]->text(), "&Edit");
    EXPECT_EQ(bar[2]->text(), "&Help");
    EXPECT_EQ(form_.SaveIcon1->text(), "&Save Icon...");
    EXPECT_EQ(form_.ClearAll1->text(), "&Clear All");
    EXPECT_EQ(form_.Exit1->text(), "&Exit");
    EXPECT_EQ(form_.Convert1->text(), "&Convert");
    EXPECT_EQ(form_.About1->text(), "&About...");
    // Compares the full list in order, so a separator or an extra item in this menu fails the test
    // as well.
    EXPECT_EQ(form_.File1->actions(), QList<QAction*>({form_.SaveIcon1, form_.ClearAll1, form_.Exit1}));
    for (QAction* item : {form_.SaveIcon1, form_.ClearAll1, form_.Exit1, form_.Convert1, form_.About1})
        EXPECT_TRUE(item->shortcut().isEmpty());
}

TEST_F(WindowLayout, FocusMovesThroughButtonsThenSizeList) {
    const QList<QWidget*> wanted = {form_.BitBtn1, form_.BitBtn2, form_.BitBtn3, form_.ComboBox1};
    QList<QWidget*> order;
    QWidget* w = form_.BitBtn1;
    // The focus chain is a ring that also holds widgets outside the wanted four, such as labels.
    // The walk goes round once from BitBtn1, skips those others and ends on coming back to it.
    do {
        if (wanted.contains(w) && !order.contains(w))
            order.append(w);
        w = w->nextInFocusChain();
    } while (w != form_.BitBtn1);
    EXPECT_EQ(order, wanted);
    for (QWidget* passive : {static_cast<QWidget*>(form_.Image1), static_cast<QWidget*>(form_.Image2),
                             static_cast<QWidget*>(form_.Label1)})
        EXPECT_EQ(passive->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowLayout, CentredOnTheWholeDesktopWhenFirstShown) {
    // The virtual geometry spans all monitors of the desktop, not just the primary one.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    EXPECT_EQ(form_.frameGeometry().topLeft(), CentredPosition(desktop, form_.frameGeometry().size()));
}

TEST(WindowPlacement, CentresAndKeepsInsideTheTopLeftEdges) {
    // Left is 0 + 960 - 290 = 670, as 581 / 2 drops its half; top is 0 + 540 - 150 = 390. With the
    // monitors side by side, left is -1280 + 1600 - 290 = 30. The oversized window would get 10 +
    // 200 - 400 = -190 and is held at 10.
    EXPECT_EQ(CentredPosition(QRect(0, 0, 1920, 1080), QSize(581, 300)), QPoint(670, 390));
    // Two monitors side by side, the left one at negative coordinates.
    EXPECT_EQ(CentredPosition(QRect(-1280, 0, 3200, 1024), QSize(581, 300)), QPoint(30, 362));
    // Integer halves.
    EXPECT_EQ(CentredPosition(QRect(0, 0, 1001, 801), QSize(3, 3)), QPoint(499, 399));
    // Larger than the desktop: not past its left or top edge.
    EXPECT_EQ(CentredPosition(QRect(10, 20, 400, 300), QSize(800, 600)), QPoint(10, 20));
}

TEST_F(WindowLayout, HintShowsAfterThePauseAndHidesLater) {
    HintTimer* hints = form_.findChild<HintTimer*>();
    ASSERT_NE(hints, nullptr);
    // The mouse is over the inner line edit, but the hint text belongs to the combo box around it.
    // A widget without a hint gives null.
    EXPECT_EQ(hints->HintedWidgetFor(form_.ComboBox1->lineEdit()), form_.ComboBox1);
    EXPECT_EQ(hints->HintedWidgetFor(form_.Label1), nullptr);

    QTest::mouseMove(form_.BitBtn2, QPoint(10, 10));
    // Sent by hand, so the hint does not depend on the platform delivering an enter event.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), form_.BitBtn2->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(form_.BitBtn2, &enter);
    EXPECT_EQ(hints->CurrentHinted(), form_.BitBtn2);
    EXPECT_FALSE(QToolTip::isVisible());
    // The times are upper limits; qWaitFor returns as soon as its condition holds.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000));
    EXPECT_EQ(QToolTip::text(), "Clear all fields");
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 8000));
}

}  // namespace
}  // namespace korvanix::test
