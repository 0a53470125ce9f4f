// korvanix-convert run as a program: options, outputs, messages, exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "Bitmap.h"
#include "BmpBuilder.h"
#include "IconConversion.h"
#include "IconFile.h"
#include "TestFiles.h"

namespace korvanix {
namespace {

using test::Bmp;
using test::Bytes;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the converter in folder with the given arguments.
Outcome RunConverter(const test::TempDir& folder, const std::vector<std::string>& arguments)
{
    const std::string outPath = folder.Path() + "/../" + std::filesystem::path(folder.Path()).filename().string() + ".out";
    const std::string errPath = outPath + ".err";
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.Path().c_str()) != 0)
            ::_exit(127);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KORVANIX_CONVERT_PROGRAM));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(KORVANIX_CONVERT_PROGRAM, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const Bytes out = test::ReadFile(outPath), err = test::ReadFile(errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return run;
}

const Bytes kPicture = test::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFF0000}});

// The icon file the library makes of kPicture at this size.
Bytes ExpectedIcon(int size)
{
    TBitmap source;
    source.LoadFromMemory(kPicture.data(), kPicture.size());
    const TIcon icon = CreateIconFromBitmap(source, size, size);
    return EncodeIconFile(icon);
}

std::string Here(const test::TempDir& dir)
{
    // The folder as the converter sees it after changing into it.
    return std::filesystem::canonical(dir.Path()).string();
}

TEST(Converter, DefaultIsThirtyTwoPixelsBesideTheBitmap)
{
    test::TempDir dir;
    test::WriteFile(dir / "picture.bmp", kPicture);
    test::WriteFile(dir / "noextension", kPicture);
    std::filesystem::create_directory(dir / "sub.d");
    test::WriteFile(dir / "sub.d/pic.x.bmp", kPicture);
    const Outcome run = RunConverter(dir, {"picture.bmp", "noextension", "sub.d/pic.x.bmp"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::ReadFile(dir / "picture.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "noextension.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "sub.d/pic.x.ico"), ExpectedIcon(32));
}

TEST(Converter, SizeAndOutputFileForOneBitmap)
{
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-s", "16", "-o", "out.ico", "picture.bmp"},
                                               {"--size", "16", "--output", "out.ico", "picture.bmp"},
                                               {"--size=16", "--output=out.ico", "picture.bmp"},
                                               {"-s16", "-oout.ico", "--", "picture.bmp"}}) {
        test::TempDir dir;
        test::WriteFile(dir / "picture.bmp", kPicture);
        const Outcome run = RunConverter(dir, arguments);
        EXPECT_EQ(run.status, 0) << arguments[0];
        EXPECT_EQ(test::ReadFile(dir / "out.ico"), ExpectedIcon(16)) << arguments[0];
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"out.ico", "picture.bmp"})) << arguments[0];
    }
}

TEST(Converter, SeveralBitmapsIntoAFolderInParallelWithFailuresReported)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir / "icons");
    std::vector<std::string> arguments = {"-j", "3", "-s", "64", "-o", "icons"};
    for (int i = 0; i < 6; ++i) {
        test::WriteFile(dir / ("p" + std::to_string(i) + ".bmp"), kPicture);
        arguments.push_back("p" + std::to_string(i) + ".bmp");
    }
    test::WriteFile(dir / "text.bmp", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n', '\n'});
    test::WriteFile(dir / "short.bmp", {'B', 'M', 0});
    arguments.insert(arguments.begin() + 8, "text.bmp");
    arguments.push_back("short.bmp");
    arguments.push_back("missing.bmp");
    const Outcome run = RunConverter(dir, arguments);
    EXPECT_EQ(run.status, 1);
    const std::string here = Here(dir);
    for (const std::string& line :
         {std::string("korvanix-convert: text.bmp: Bitmap image is not valid.\n"),
          std::string("korvanix-convert: short.bmp: Stream read error.\n"),
          "korvanix-convert: missing.bmp: Cannot open file \"" + here + "/missing.bmp\". No such file or directory.\n"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "in\n" << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3);
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back("p" + std::to_string(i) + ".ico");
        EXPECT_EQ(test::ReadFile(dir / ("icons/p" + std::to_string(i) + ".ico")), ExpectedIcon(64));
    }
    EXPECT_EQ(test::TempDir::EntriesOf(dir / "icons"), expected);
}

TEST(Converter, SaveFailureIsReportedAndWritesNothing)
{
    test::TempDir dir;
    test::WriteFile(dir / "picture.bmp", kPicture);
    const Outcome run = RunConverter(dir, {"-o", "nowhere/icon.ico", "picture.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: picture.bmp: Cannot create file \"" + Here(dir) +
                           "/nowhere/icon.ico\". No such file or directory.\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST(Converter, TwoBitmapsForOneIconFileConvertOnlyTheFirst)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir / "icons");
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    const Bytes other = test::Bmp24({{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}});
    test::WriteFile(dir / "a/pic.bmp", kPicture);
    test::WriteFile(dir / "b/pic.bmp", other);
    const Outcome run = RunConverter(dir, {"-o", "icons", "a/pic.bmp", "b/pic.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: b/pic.bmp: Icon file \"icons/pic.ico\" is also the output of a/pic.bmp.\n");
    EXPECT_EQ(test::ReadFile(dir / "icons/pic.ico"), ExpectedIcon(32));

    // Without -o, "pic" and "pic.bmp" would both write pic.ico.
    test::WriteFile(dir / "pic", kPicture);
    test::WriteFile(dir / "pic.bmp", other);
    const Outcome beside = RunConverter(dir, {"pic", "./pic.bmp"});
    EXPECT_EQ(beside.status, 1);
    EXPECT_EQ(beside.err, "korvanix-convert: ./pic.bmp: Icon file \"./pic.ico\" is also the output of pic.\n");
    EXPECT_EQ(test::ReadFile(dir / "pic.ico"), ExpectedIcon(32));
}

TEST(Converter, VerboseAddsTheReasonOnAnIndentedLine)
{
    test::TempDir dir;
    Bmp noWidth;
    noWidth.width = 0;
    test::WriteFile(dir / "a.bmp", noWidth.Build());
    const Outcome plain = RunConverter(dir, {"a.bmp"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "korvanix-convert: a.bmp: Bitmap image is not valid.\n");
    for (const char* option : {"-v", "--verbose"}) {
        const Outcome verbose = RunConverter(dir, {option, "a.bmp"});
        EXPECT_EQ(verbose.status, 1);
        EXPECT_EQ(verbose.err, "korvanix-convert: a.bmp: Bitmap image is not valid.\n  reason: width is 0\n");
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bmp"});
}

TEST(Converter, HelpAndVersion)
{
    test::TempDir dir;
    const Outcome help = RunConverter(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: korvanix-convert [-s|--size 16|32|48|64] [-o|--output PATH] [-j|--jobs N] [-v|--verbose] BITMAP...\n", 0), 0u);
    EXPECT_EQ(help.err, "");
    const Outcome version = RunConverter(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvanix-convert 1.0\n");
}

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string problem;  // the first line on standard error
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWithTwoAndWritesNothing)
{
    const UsageCase& c = GetParam();
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    test::WriteFile(dir / "b.bmp", kPicture);
    test::WriteFile(dir / "file.ico", {1});
    const Outcome run = RunConverter(dir, c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "korvanix-convert: " + c.problem + "\n");
    EXPECT_NE(run.err.find("Usage: korvanix-convert"), std::string::npos);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.bmp", "b.bmp", "file.ico"}));
}

INSTANTIATE_TEST_SUITE_P(
    Usage, UsageTest,
    testing::Values(UsageCase{"NoBitmap", {}, "no bitmap given"},
                    UsageCase{"OnlyOptions", {"-s", "16"}, "no bitmap given"},
                    UsageCase{"BadSize", {"-s", "20", "a.bmp"}, "icon size must be 16, 32, 48 or 64, not '20'"},
                    UsageCase{"SizeNotANumber", {"--size=big", "a.bmp"}, "icon size must be 16, 32, 48 or 64, not 'big'"},
                    UsageCase{"MissingValue", {"a.bmp", "-o"}, "option '-o' needs a value"},
                    UsageCase{"ZeroJobs", {"-j", "0", "a.bmp"}, "jobs must be a whole number above 0, not '0'"},
                    UsageCase{"UnknownOption", {"--colour", "a.bmp"}, "unknown option '--colour'"},
                    UsageCase{"SeveralIntoAFile",
                              {"-o", "file.ico", "a.bmp", "b.bmp"},
                              "with several bitmaps, -o must name an existing folder: 'file.ico'"},
                    UsageCase{"SeveralIntoMissingFolder",
                              {"-o", "nowhere", "a.bmp", "b.bmp"},
                              "with several bitmaps, -o must name an existing folder: 'nowhere'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvanix
