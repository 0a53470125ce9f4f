// Natural, case-insensitive order of names, given as text or as the bytes
// the folder listed.
#include <gtest/gtest.h>

#include "ui/common/FileNames.h"
#include "ui/tree/ShellNameOrder.h"

namespace korvanix::test {

// Both names are raw bytes, so a case can hold what is not valid UTF-8. The first must sort before
// the second.
struct OrderCase {
    const char* first;
    const char* second;
};

class NaturalOrder : public ::testing::TestWithParam<OrderCase> {};

// Each pair is compared in both directions, as a sort needs: if a comes before b, b must come
// after a. The text and the byte comparison must agree, since either may order the same names.
TEST_P(NaturalOrder, FirstComesBeforeSecond) {
    const QString a = FileNameFromBytes(GetParam().first);
    const QString b = FileNameFromBytes(GetParam().second);
    EXPECT_LT(CompareNamesNaturally(a, b), 0) << GetParam().first << " < " << GetParam().second;
    EXPECT_GT(CompareNamesNaturally(b, a), 0) << GetParam().second << " > " << GetParam().first;
    // The bytes order as their decodings do, ASCII or not.
    EXPECT_LT(CompareNameBytesNaturally(GetParam().first, GetParam().second), 0) << GetParam().first;
    EXPECT_GT(CompareNameBytesNaturally(GetParam().second, GetParam().first), 0) << GetParam().second;
}

// Runs of digits compare by value: 2 comes before 10, and 007 before 8 although it is longer. The
// run of twenty nines is above 18446744073709551615, the largest 64-bit number, so runs cannot be
// compared by converting them to integers. The last "caf\xe9" is split before its "2" because a
// hexadecimal escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(Pairs, NaturalOrder,
                         ::testing::Values(OrderCase{"img2.bmp", "img10.bmp"}, OrderCase{"a.bmp", "B.bmp"},
                                           OrderCase{"B.bmp", "c.bmp"}, OrderCase{"img9", "img10"},
                                           OrderCase{"x1y2", "x1y10"}, OrderCase{"a", "a1"}, OrderCase{"a1", "ab"},
                                           OrderCase{"007", "8"},
                                           OrderCase{"99999999999999999999", "100000000000000000000"},
                                           // Equal but for case or leading zeros: a fixed order still.
                                           OrderCase{"PHOTO.BMP", "photo.bmp"}, OrderCase{"img01", "img1"},
                                           OrderCase{"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89z"},
                                           // One name plain ASCII, the other not; a byte that is not UTF-8.
                                           OrderCase{"img2.bmp", "img10\xc3\xa9.bmp"}, OrderCase{"z", "\xc3\xa9"},
                                           OrderCase{"cafe1", "caf\xe9"},
                                           OrderCase{"caf\xe9",
                                                     "caf\xe9"
                                                     "2"},
                                           OrderCase{"abc", "abc\xc3\xa9"}));

// Case is ignored only until it is all that differs: "a" and "A" are two files in one folder, and
// a result of 0 would leave their order open. The lone byte \xe9, which is not UTF-8, must still
// equal itself.
TEST(NaturalOrder, OnlyEqualNamesCompareEqual) {
    EXPECT_EQ(CompareNamesNaturally(QStringLiteral("img10.bmp"), QStringLiteral("img10.bmp")), 0);
    EXPECT_NE(CompareNamesNaturally(QStringLiteral("a"), QStringLiteral("A")), 0);
    EXPECT_EQ(CompareNameBytesNaturally("img10.bmp", "img10.bmp"), 0);
    EXPECT_EQ(CompareNameBytesNaturally("caf\xe9", "caf\xe9"), 0);
    EXPECT_NE(CompareNameBytesNaturally("a", "A"), 0);
}

TEST(NaturalOrder, FoldersComeBeforeFiles) {
    // The names are chosen against the kinds: by name alone "a.bmp" would come before "z", so only
    // the folder rule can give this answer.
    EXPECT_TRUE(ShellEntryLess(true, QStringLiteral("z"), false, QStringLiteral("a.bmp")));
    EXPECT_FALSE(ShellEntryLess(false, QStringLiteral("a.bmp"), true, QStringLiteral("z")));
    EXPECT_TRUE(ShellNameBytesLess(true, "z", false, "a.bmp"));
    EXPECT_FALSE(ShellNameBytesLess(false, "a.bmp", true, "z"));
}

}  // namespace korvanix::test
