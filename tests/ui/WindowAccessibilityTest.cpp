// What a screen reader learns of the main window's controls through the
// accessibility interfaces: a name, a description and a fitting role each.
#include <QAccessible>
#include "SizeComboBox.h"
#include <QTest>

#include <gtest/gtest.h>

#include "BitmapButton.h"
#include "PictureView.h"
#include "ShellTreeView.h"
#include "Unit1.h"

namespace korvanix::test {
namespace {

TEST(WindowAccessibility, EveryControlHasANameADescriptionAndItsRole) {
    TForm1 form;
    form.show();
    // The window has to be on screen before the controls are queried; without it the test ends
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    struct Expected {
        // Points to a control owned by the form, so the table must not outlive it.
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
        {form.Image2, "Icon", "Target icon", QAccessible::Graphic},
    };
    for (const Expected& expected : controls) {
        // Qt owns the returned interface, so it is not deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(expected.control);
        // The name is printed with each failure, since the loop runs the same checks for six
        // controls.
        ASSERT_NE(accessible, nullptr) << expected.name;
        // Converted to std::string so that gtest compares the characters with the literal and
        // prints both readably.
        EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), expected.name);
        EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), expected.description) << expected.name;
        EXPECT_EQ(accessible->role(), expected.role) << expected.name;
    }
}

// A combo box tells its text as its name; the label beside it names it.
TEST(WindowAccessibility, SizeListIsLabelledAndDescribed) {
    // This form is never shown: the role, description and label relation are read from the widgets
    // as constructed.
    TForm1 form;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form.ComboBox1);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
    EXPECT_EQ(accessible->text(QAccessible::Description).toStdString(), "Select the icon size");
    QStringList labels;
    // Each entry pairs an interface with its relation, and the filter asks for labels. For widgets
    // Qt derives this from a QLabel whose buddy is the control, so a label merely placed beside
    // the box would not be listed.
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    // Comparing the whole list also fails when a second label is tied to the box.
    EXPECT_EQ(labels, QStringList{"Icon Size:"});
}

}  // namespace
}  // namespace korvanix::test
