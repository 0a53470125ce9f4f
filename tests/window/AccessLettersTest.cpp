// Automatic access letters on menu levels, including levels where letters collide.
#include <gtest/gtest.h>

#include "ui/window/AccessLetters.h"

namespace korvanix::test {
namespace {

struct LettersCase {
    const char* name;
    QStringList captions;
    QStringList expected;
};

class AccessLetters : public ::testing::TestWithParam<LettersCase> {};

TEST_P(AccessLetters, MarksTheLettersTheRuleGives) {
    EXPECT_EQ(WithAccessLetters(GetParam().captions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, AccessLetters,
    ::testing::Values(LettersCase{"MenuBar", {"File", "Edit", "Help"}, {"&File", "&Edit", "&Help"}},
                      LettersCase{
                          "FileMenu", {"Save Icon...", "Clear All", "Exit"}, {"&Save Icon...", "&Clear All", "&Exit"}},
                      LettersCase{"EditMenu", {"Convert"}, {"&Convert"}},
                      LettersCase{"HelpMenu", {"About..."}, {"&About..."}},
                      // Later items take the next free character of their own caption.
                      LettersCase{"SharedFirstLetters", {"Save", "Set", "Select"}, {"&Save", "S&et", "Se&lect"}},
                      // Case does not matter: "e" and "E" are one letter.
                      LettersCase{"CaseFolded", {"edit", "Exit"}, {"&edit", "E&xit"}},
                      // Only digits and A to Z qualify; other characters are skipped.
                      LettersCase{"SkipsNonLetters", {"...", "1 more", "Über"}, {"...", "&1 more", "Ü&ber"}},
                      // "S" finds no letter in the first attempt; moved to the front, it gets one and
                      // the others still find theirs.
                      LettersCase{"RetryWithLeftOutFirst", {"Save", "Set", "S"}, {"S&ave", "S&et", "&S"}},
                      // Every attempt leaves one item out; the first of the best attempts wins.
                      LettersCase{"NoAttemptServesAll", {"AB", "A", "B"}, {"&AB", "A", "&B"}},
                      LettersCase{"LiteralAmpersandDoubled", {"Fish & Chips", "Fries"}, {"&Fish && Chips", "F&ries"}},
                      LettersCase{"Empty", {}, {}}),
    [](const ::testing::TestParamInfo<LettersCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace korvanix::test
