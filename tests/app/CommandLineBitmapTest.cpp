// Which bitmap the window's command line names: the argument after a leading
// "--", and a file: URI decoded to its path with its exact bytes.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLineBitmap.h"
#include "ui/common/FileNames.h"

namespace korvanix::test {
namespace {

struct ArgumentsRow {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    // No value means there was no leading "--"; an empty one means "--" stood there with nothing
    // after it.
    std::optional<QByteArray> afterOptionsEnd;
};

class OptionsEnd : public testing::TestWithParam<ArgumentsRow> {};

TEST_P(OptionsEnd, TakesTheArgumentAfterALeadingDoubleDash) {
    const ArgumentsRow& row = GetParam();
    // The casts just give the literals the type of main's argv; they must not be written to.
    std::vector<char*> argv{const_cast<char*>("korvanix")};
    for (const char* argument : row.arguments)
        argv.push_back(const_cast<char*>(argument));
    // Like main's argv the list ends in a null pointer that the count leaves out: for "--" and
    // "-odd.bmp" the vector holds four entries and the count passed is 3.
    argv.push_back(nullptr);
    EXPECT_EQ(ArgumentAfterOptionsEnd(int(argv.size()) - 1, argv.data()), row.afterOptionsEnd);
}

// The double dash counts only in first place, and just the one argument after it is taken, even if
// it looks like an option itself.
INSTANTIATE_TEST_SUITE_P(Rows, OptionsEnd,
                         testing::Values(ArgumentsRow{"NoArgument", {}, std::nullopt},
                                         ArgumentsRow{"PlainBitmap", {"a.bmp"}, std::nullopt},
                                         ArgumentsRow{"DashedName", {"--", "-odd.bmp"}, QByteArray("-odd.bmp")},
                                         ArgumentsRow{"HelpAsAName", {"--", "--help"}, QByteArray("--help")},
                                         ArgumentsRow{"DoubleDashAlone", {"--"}, QByteArray()},
                                         ArgumentsRow{"FurtherIgnored", {"--", "a.bmp", "b.bmp"}, QByteArray("a.bmp")},
                                         ArgumentsRow{"NotLeading", {"a.bmp", "--"}, std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

struct PathRow {
    const char* name;
    QByteArray argument;
    // Kept as bytes because a file name need not be valid UTF-8; the rows with a lone FF byte have
    // no faithful form as ordinary text.
    QByteArray pathBytes;
};

class ArgumentPath : public testing::TestWithParam<PathRow> {};

TEST_P(ArgumentPath, IsThePathWithItsExactBytes) {
    // The path is turned back into bytes before comparing, so a byte lost or replaced on the way
    // in or out shows up.
    EXPECT_EQ(FileNameBytes(BitmapPathOfArgument(GetParam().argument)), GetParam().pathBytes);
}

// Escapes stand for single bytes: caf%C3%A9%FF becomes caf followed by C3, A9 and FF. The scheme
// is matched in either case, and an empty host or localhost means this machine. A URI with another
// host stays as it was written, as does a plain name that merely begins with "file".
INSTANTIATE_TEST_SUITE_P(
    Rows, ArgumentPath,
    testing::Values(PathRow{"PlainPath", "/tmp/a b.bmp", "/tmp/a b.bmp"},
                    PathRow{"RelativePath", "pictures/a.bmp", "pictures/a.bmp"},
                    PathRow{"FileUri", "file:///tmp/a%20b.bmp", "/tmp/a b.bmp"},
                    PathRow{"LocalhostUri", "file://localhost/tmp/a.bmp", "/tmp/a.bmp"},
                    PathRow{"UpperCaseScheme", "FILE:///tmp/a.bmp", "/tmp/a.bmp"},
                    PathRow{"EscapesAreBytes", "file:///tmp/caf%C3%A9%FF.bmp", "/tmp/caf\xC3\xA9\xFF.bmp"},
                    PathRow{"EscapedPercent", "file:///tmp/100%25.bmp", "/tmp/100%.bmp"},
                    PathRow{"OtherHostIsNoLocalPath", "file://server/a.bmp", "file://server/a.bmp"},
                    PathRow{"NameStartingWithFile", "file.bmp", "file.bmp"},
                    PathRow{"NonUtf8Path", "/tmp/\xFF.bmp", "/tmp/\xFF.bmp"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvanix::test
