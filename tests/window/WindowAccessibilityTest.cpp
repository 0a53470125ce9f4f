// What a screen reader learns of the main window's controls through the
// accessibility interfaces: a name, a description and a fitting role each.
#include <QAccessible>
#include <QTemporaryDir>
#include <QTest>
#include "ui/window/SizeComboBox.h"

#include <gtest/gtest.h>

#include "tests/window/TestBitmaps.h"
#include "tests/window/WaitForLoad.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/BitmapButton.h"
#include "ui/window/PictureView.h"
#include "ui/window/Unit1.h"

namespace korvanix::test {
namespace {

TEST(WindowAccessibility, EveryControlHasANameADescriptionAndItsRole) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct Expected {
        QWidget* control;
        const char* name;
        const char* description;
        QAccessible::Role role;
    };
    const Expected controls[] = {
        {form.ShellTreeView1, "Bitmap files", "Select a bitmap file to convert", QAccessible::Tree},
        {form.Image1, "Bitmap", "Source bitmap image", QAccessible::Graphic},
        {form.BitBtn1, "Convert", "Convert selected bitmap to icon", QAccessible::Button},
        {form.BitBtn2, "Clear All", "Clear all fields", QAccessible::Button},
        {form.BitBtn3, "Save Icon", "Save icon image", QAccessible::Button},
        {form.Image2, "Icon", "Target icon: no icon, 32 x 32", QAccessible::Graphic},
    };
    for (const Expected& expected : controls) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(expected.control);
        ASSERT_NE(accessible, nullptr) << expected.name;
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), expected.name);
        EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), expected.description) << expected.name;
        EXPECT_EQ(accessible->role(), expected.role) << expected.name;
    }
}

// A combo box tells its text as its name; the label beside it names it.
TEST(WindowAccessibility, SizeListIsLabelledAndDescribed) {
    TForm1 form;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.ComboBox1);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), "Select the icon size");
    QStringList labels;
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    EXPECT_EQ(labels, QStringList{"Icon Size:"});
}

// The status line's name is its text; it is a notification, shown anew with
// each text, which screen readers speak (as heard on the real accessibility
// bus and by Orca, in tests/a11y).
TEST(WindowAccessibility, StatusLineIsNamedByItsText) {
    TForm1 form;
    form.ShowErrorBoxHandler = [](const QString&) {};
    QWidget* status = form.findChild<QWidget*>(QStringLiteral("StatusText"));
    ASSERT_NE(status, nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(status);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "No bitmap image selected");
    EXPECT_EQ(accessible->role(), QAccessible::Notification);
    form.BitBtn1->click();  // refused: no bitmap
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "No bitmap image to convert !");
    form.BitBtn2->click();  // Clear All
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "All fields are clear, no image selected ");
}

// The icon view tells whether an icon is ready, and of which size.
TEST(WindowAccessibility, IconViewDescriptionSaysWhetherAnIconIsReady) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.bmp"));
    WriteBmp24(path, 4, 4, [](int, int) { return 0x336699u; });
    TForm1 form;
    const auto description = [&] { return form.Image2->accessibleDescription().toStdString(); };
    EXPECT_EQ(description(), "Target icon: no icon, 32 x 32");
    form.ShellTreeView1Change(path);
    ASSERT_TRUE(WaitForLoad(form));
    const auto pickSize = [&](int index) {
        form.ComboBox1->setCurrentIndex(index);
        emit form.ComboBox1->Changed();
    };
    pickSize(2);  // 48x48, converted at once after a tree load
    EXPECT_EQ(description(), "Target icon: icon of 48 x 48 ready");
    form.BitBtn2->click();  // Clear All
    EXPECT_EQ(description(), "Target icon: no icon, 32 x 32");
    pickSize(0);
    EXPECT_EQ(description(), "Target icon: no icon, 16 x 16");
}

}  // namespace
}  // namespace korvanix::test
