// A node's name keeps its exact bytes, whether short enough to be kept in
// place or not, and through a new name of either kind.
#include <string>

#include <gtest/gtest.h>

#include "ui/tree/ShellEntryName.h"

namespace korvanix::test {

namespace {

// Every byte but NUL and '/', which no name holds, by its length.
std::string NameOfLength(std::size_t length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        const char byte = static_cast<char>(1 + (i * 37 + 0x80) % 255);
        name += byte == '/' ? 'x' : byte;
    }
    return name;
}

}  // namespace

class EntryNameLength : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EntryNameLength, KeepsTheBytesAndTakesAnyNewName) {
    const std::string bytes = NameOfLength(GetParam());
    TEntryName name(bytes);
    EXPECT_EQ(name.View(), bytes);
    for (const std::size_t other :
         {std::size_t(0), std::size_t(5), std::size_t(23), std::size_t(24), std::size_t(300)}) {
        const std::string renamed = NameOfLength(other) + "!";
        name = renamed;
        EXPECT_EQ(name.View(), renamed) << GetParam() << " to " << renamed.size();
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, EntryNameLength, ::testing::Values(0, 1, 22, 23, 24, 255));

// A name given from its own bytes (a part of them) is kept whole.
TEST(EntryName, TakesAPartOfItself) {
    for (const std::size_t length : {std::size_t(20), std::size_t(100)}) {
        TEntryName name(NameOfLength(length));
        const std::string tail(name.View().substr(3));
        name = name.View().substr(3);
        EXPECT_EQ(name.View(), tail) << length;
    }
}

}  // namespace korvanix::test
