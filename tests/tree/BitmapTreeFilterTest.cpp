// The extension rule and the "*.bmp" filter on names, and the selection rule.
#include <gtest/gtest.h>

#include "tests/tree/TreeFixture.h"
#include "ui/tree/ShellFolder.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix::test {

struct ExtensionCase {
    const char* name;
    const char* extension;
};

class ExtensionRule : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionRule, TakesTheTextFromTheLastFullStop) {
    EXPECT_EQ(ExtensionOf(QString::fromUtf8(GetParam().name)), QString::fromUtf8(GetParam().extension));
}

// A backslash or colon after the last full stop leaves no extension, so "dir.x\file" gives an
// empty one, while "x:y.bmp" has its stop after the colon and keeps ".bmp". The full stop belongs
// to the result, even when it is all there is, as in "name.".
INSTANTIATE_TEST_SUITE_P(Names, ExtensionRule,
                         ::testing::Values(ExtensionCase{"photo.bmp", ".bmp"}, ExtensionCase{"a.b.c", ".c"},
                                           ExtensionCase{"bmp", ""}, ExtensionCase{"", ""}, ExtensionCase{"name.", "."},
                                           ExtensionCase{".bmp", ".bmp"}, ExtensionCase{"dir.x\\file", ""},
                                           ExtensionCase{"c:file", ""}, ExtensionCase{"x:y.bmp", ".bmp"},
                                           ExtensionCase{"*.bmp", ".bmp"}, ExtensionCase{"*.*", ".*"}));

struct FilterCase {
    const char* displayName;
    bool isFolder;
    bool listed;
};

class BitmapFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(BitmapFilter, KeepsFoldersAndBitmapNamesInAnyAsciiCase) {
    const FilterCase& c = GetParam();
    // Path and parent are the same in every case, so only the display name and the kind can change
    // the outcome.
    TShellFolder folder(nullptr, "/x", QString::fromUtf8(c.displayName),
                        c.isFolder ? TShellFolder::TKind::Folder : TShellFolder::TKind::File);
    // Starts as true, so a false result shows that the filter itself turned the entry down.
    bool canAdd = true;
    AddFolderIfBitmapOrFolder(nullptr, &folder, canAdd);
    EXPECT_EQ(canAdd, c.listed) << c.displayName;
}

// Only the last extension counts, so "photo.bmp.txt" is dropped. Folders pass with or without a
// bitmap name.
INSTANTIATE_TEST_SUITE_P(Names, BitmapFilter,
                         ::testing::Values(FilterCase{"photo.bmp", false, true}, FilterCase{"PHOTO.BMP", false, true},
                                           FilterCase{"photo.Bmp", false, true},
                                           FilterCase{"photo.bmp.txt", false, false},
                                           FilterCase{"photo.bmpx", false, false}, FilterCase{"bmp", false, false},
                                           FilterCase{"photo", false, false}, FilterCase{"photobmp", false, false},
                                           FilterCase{"pictures.bmp", true, true},
                                           FilterCase{"plain folder", true, true}));

TEST(FilterPattern, AllFilesPatternOfThreeCharactersNeverMatchesTheRule) {
    // The rule takes ".*" from "*.*", so only folders and "*" extensions pass.
    EXPECT_FALSE(PassesFilterPattern(QStringLiteral("*.*"), false, QStringLiteral("a.txt")));
    // The name's extension is the literal text ".*", equal to the one taken from the pattern; the
    // star is no wildcard here.
    EXPECT_TRUE(PassesFilterPattern(QStringLiteral("*.*"), false, QStringLiteral("a.*")));
}

using SelectionRule = TreeTest;

TEST_F(SelectionRule, HandsOverTheTreePathOnlyForAnItemThatIsNotAFolder) {
    MakeFile(QStringLiteral("a.bmp"));
    // A folder with a bitmap's name shows that the kind of the item decides, not its extension.
    MakeFolder(QStringLiteral("f.bmp"));
    ShowTree();
    EXPECT_FALSE(SelectedNonFolderPath(tree).has_value()) << "the root folder is selected";
    Select(Node(QStringLiteral("f.bmp")));
    EXPECT_FALSE(SelectedNonFolderPath(tree).has_value());
    Select(Node(QStringLiteral("a.bmp")));
    // The optional equals a path only when it holds one, so a missing result fails here too.
    EXPECT_EQ(SelectedNonFolderPath(tree), PathOf(QStringLiteral("a.bmp")));
    // With nothing selected there must be no path, even though a file was selected just before.
    Select(nullptr);
    EXPECT_FALSE(SelectedNonFolderPath(tree).has_value());
}

}  // namespace korvanix::test
