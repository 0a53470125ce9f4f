// korvanix-convert run as a program: options, outputs, messages, exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "convert/icon/IconConversion.h"
#include "convert/icon/IconFile.h"
#include "convert/image/Bitmap.h"
#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bmp;
using test::Bytes;

// What one run of the converter left behind. A run ended by a signal has status -1, so a test that
// expects 0, 1 or 2 also fails when the converter crashes.
struct Outcome {
    int status = -1;  // the exit status, or -1 when the converter was ended by a signal
    int signal = 0;   // the signal that ended it
    std::string out;
    std::string err;
};

// Work done in the converter's process just before it starts, such as
// closing descriptors or dropping rights.
using ChildSetup = std::function<void()>;

// The files that receive the converter's standard output and error.
struct Captured {
    // Both names are made from the folder's own name and lie beside it, not in it, so
    // dir.Entries() does not list them: a folder abc gets abc.out and abc.out.err in its parent.
    // outPath has to be declared first, because errPath is initialised from it and members are
    // initialised in the order of declaration.
    std::string outPath, errPath;
    explicit Captured(const test::TempDir& folder)
        : outPath(folder.Path() + "/../" + std::filesystem::path(folder.Path()).filename().string() + ".out"),
          errPath(outPath + ".err") {}
};

// Starts the converter in folder with the given arguments; returns its id.
pid_t StartConverter(const test::TempDir& folder, const std::vector<std::string>& arguments, const Captured& files,
                     const ChildSetup& setup) {
    // The child prepares itself and then becomes the converter. It leaves through _exit wherever
    // it fails, so that googletest's buffers and the destructors copied from the parent do not run
    // a second time. Status 127 means that the converter could not be started.
    const pid_t child = ::fork();
    if (child == 0) {
        // From here on relative names, in the arguments and in the setup alike, resolve against
        // the test's folder.
        if (::chdir(folder.Path().c_str()) != 0)
            ::_exit(127);
        // Files and not pipes: the parent can wait for the end first and read afterwards, with no
        // pipe that could fill up and block the converter. A file size limit also applies to them,
        // which two tests below rely on.
        const int out = ::open(files.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open(files.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::close(out);
        ::close(err);
        // A signal ignored by the test run, as nohup does with SIGHUP, would stay ignored across
        // exec, and the converter might then not end by it. Handlers are reset by exec anyway;
        // ignored signals are not.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        // Opened before the setup, which may become a user who cannot reach
        // the build folder (under /root, say).
        const int program = ::open(KORVANIX_CONVERT_PROGRAM, O_RDONLY | O_CLOEXEC);
        // Runs after the standard streams are in place, so that it can replace or close them.
        // Limits, user and environment set here carry over to the converter, while the test
        // process keeps its own.
        if (setup)
            setup();
        // The pointers refer to the strings in arguments, which live until exec replaces the
        // process. exec takes char* const[] without changing the characters, hence the const_cast.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(KORVANIX_CONVERT_PROGRAM));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // exec finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::fexecve(program, argv.data(), environ);
        ::_exit(127);
    }
    // Only the parent gets here. It has to wait for this process, or the ended converter stays
    // behind as a zombie.
    return child;
}

// Turns a wait status into an Outcome, then reads and deletes the two capture files. It is to be
// called once for a run, and after the converter has ended: earlier, the files may be incomplete.
Outcome Collect(int status, const Captured& files) {
    Outcome run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Read as bytes, since standard output may hold an icon, which contains zero bytes.
    const Bytes out = test::ReadFile(files.outPath), err = test::ReadFile(files.errPath);
    run.out.assign(out.begin(), out.end());
    run.err.assign(err.begin(), err.end());
    ::unlink(files.outPath.c_str());
    ::unlink(files.errPath.c_str());
    return run;
}

// Runs the converter in folder with the given arguments.
Outcome RunConverter(const test::TempDir& folder, const std::vector<std::string>& arguments,
                     const ChildSetup& setup = {}) {
    const Captured files(folder);
    const pid_t child = StartConverter(folder, arguments, files, setup);
    // Without WUNTRACED waitpid reports only the end of the process. A converter that is merely
    // stopped would keep this waiting, so the test that stops it calls StartConverter and waits
    // itself.
    int status = 0;
    ::waitpid(child, &status, 0);
    return Collect(status, files);
}

const Bytes kPicture = test::Bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFF0000}});

// The icon file the library makes of kPicture at this size.
Bytes ExpectedIcon(int size) {
    // Goes through the library in memory, so comparing files with this result shows that the
    // program read, named and wrote the right files at the right size. It does not judge the
    // conversion itself.
    TBitmap source;
    source.LoadFromMemory(kPicture.data(), kPicture.size());
    const TIcon icon = CreateIconFromBitmap(source, size, size);
    return EncodeIconFile(icon);
}

// canonical() resolves links, so the result matches the paths in the messages even where the
// temporary folder is reached through a link.
std::string Here(const test::TempDir& dir) {
    // The folder as the converter sees it after changing into it.
    return std::filesystem::canonical(dir.Path()).string();
}

TEST(Converter, DefaultIsThirtyTwoPixelsBesideTheBitmap) {
    test::TempDir dir;
    test::WriteFile(dir / "picture.bmp", kPicture);
    // With no extension to replace, .ico is appended: noextension becomes noextension.ico.
    test::WriteFile(dir / "noextension", kPicture);
    std::filesystem::create_directory(dir / "sub.d");
    // Only the last extension is replaced, so pic.x.bmp gives pic.x.ico, and the dot in the
    // folder's name sub.d is left alone.
    test::WriteFile(dir / "sub.d/pic.x.bmp", kPicture);
    const Outcome run = RunConverter(dir, {"picture.bmp", "noextension", "sub.d/pic.x.bmp"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::ReadFile(dir / "picture.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "noextension.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "sub.d/pic.x.ico"), ExpectedIcon(32));
}

TEST(Converter, SizeAndOutputFileForOneBitmap) {
    // Four spellings of one request: short options with separate values, long ones, long ones with
    // "=", and short ones with the value attached, where "--" then ends the options.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-s", "16", "-o", "out.ico", "picture.bmp"},
                                               {"--size", "16", "--output", "out.ico", "picture.bmp"},
                                               {"--size=16", "--output=out.ico", "picture.bmp"},
                                               {"-s16", "-oout.ico", "--", "picture.bmp"}}) {
        // A new folder for each spelling, so that an icon from the turn before cannot satisfy the
        // checks.
        test::TempDir dir;
        test::WriteFile(dir / "picture.bmp", kPicture);
        const Outcome run = RunConverter(dir, arguments);
        EXPECT_EQ(run.status, 0) << arguments[0];
        EXPECT_EQ(test::ReadFile(dir / "out.ico"), ExpectedIcon(16)) << arguments[0];
        // The exact listing shows that -o takes the place of picture.ico beside the bitmap and
        // that no temporary file stays.
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"out.ico", "picture.bmp"})) << arguments[0];
    }
}

TEST(Converter, SeveralBitmapsIntoAFolderInParallelWithFailuresReported) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "icons");
    std::vector<std::string> arguments = {"-j", "3", "-s", "64", "-o", "icons"};
    for (int i = 0; i < 6; ++i) {
        test::WriteFile(dir / ("p" + std::to_string(i) + ".bmp"), kPicture);
        arguments.push_back("p" + std::to_string(i) + ".bmp");
    }
    // Fourteen bytes fill a BMP file header but do not begin with BM, so they are refused as not
    // valid. The three bytes of short.bmp begin rightly and then end inside the header, which is a
    // read error instead.
    test::WriteFile(dir / "text.bmp", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n', '\n'});
    test::WriteFile(dir / "short.bmp", {'B', 'M', 0});
    // Position 8 lies behind the six words of options and p0.bmp and p1.bmp, so the bad bitmap
    // stands between good ones and the four after it must still be converted.
    arguments.insert(arguments.begin() + 8, "text.bmp");
    arguments.push_back("short.bmp");
    arguments.push_back("missing.bmp");
    const Outcome run = RunConverter(dir, arguments);
    EXPECT_EQ(run.status, 1);
    const std::string here = Here(dir);
    // Three threads may finish in any order, so each line is searched for rather than compared at
    // a fixed place. The count of three line ends below rules out further lines.
    for (const std::string& line :
         {std::string("korvanix-convert: text.bmp: Bitmap image is not valid.\n"),
          std::string("korvanix-convert: short.bmp: Stream read error.\n"),
          "korvanix-convert: missing.bmp: Cannot open file \"" + here + "/missing.bmp\". No such file or directory.\n"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "in\n" << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 3);
    // Equality with just these six names shows that the failed bitmaps left neither an icon nor a
    // temporary file in the folder.
    std::vector<std::string> expected;
    for (int i = 0; i < 6; ++i) {
        expected.push_back("p" + std::to_string(i) + ".ico");
        EXPECT_EQ(test::ReadFile(dir / ("icons/p" + std::to_string(i) + ".ico")), ExpectedIcon(64));
    }
    EXPECT_EQ(test::TempDir::EntriesOf(dir / "icons"), expected);
}

TEST(Converter, SaveFailureIsReportedAndWritesNothing) {
    test::TempDir dir;
    test::WriteFile(dir / "picture.bmp", kPicture);
    const Outcome run = RunConverter(dir, {"-o", "nowhere/icon.ico", "picture.bmp"});
    EXPECT_EQ(run.status, 1);
    // The argument is relative, but the message gives the full path. The folder nowhere is not
    // created for the icon.
    EXPECT_EQ(run.err, "korvanix-convert: picture.bmp: Cannot create file \"" + Here(dir) +
                           "/nowhere/icon.ico\". No such file or directory.\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST(Converter, TwoBitmapsForOneIconFileConvertOnlyTheFirst) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "icons");
    std::filesystem::create_directory(dir / "a");
    std::filesystem::create_directory(dir / "b");
    // Its pixels differ from kPicture, so the bytes of the icon tell which of the two bitmaps was
    // converted.
    const Bytes other = test::Bmp24({{0x000000, 0xFFFFFF}, {0xFFFFFF, 0x000000}});
    test::WriteFile(dir / "a/pic.bmp", kPicture);
    test::WriteFile(dir / "b/pic.bmp", other);
    // In an output folder just the last part of a bitmap's name counts: a/pic.bmp and b/pic.bmp
    // both lead to icons/pic.ico. The first one listed gets it and the second is refused by name.
    const Outcome run = RunConverter(dir, {"-o", "icons", "a/pic.bmp", "b/pic.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: b/pic.bmp: Icon file \"icons/pic.ico\" is also the output of a/pic.bmp.\n");
    EXPECT_EQ(test::ReadFile(dir / "icons/pic.ico"), ExpectedIcon(32));

    // Without -o, "pic" and "pic.bmp" would both write pic.ico.
    test::WriteFile(dir / "pic", kPicture);
    test::WriteFile(dir / "pic.bmp", other);
    // The icons are spelled pic.ico and ./pic.ico but are one file, so the clash has to be found
    // by more than the text of the path. The message keeps the spelling of the refused bitmap.
    const Outcome beside = RunConverter(dir, {"pic", "./pic.bmp"});
    EXPECT_EQ(beside.status, 1);
    EXPECT_EQ(beside.err, "korvanix-convert: ./pic.bmp: Icon file \"./pic.ico\" is also the output of pic.\n");
    EXPECT_EQ(test::ReadFile(dir / "pic.ico"), ExpectedIcon(32));
}

// One way in which an icon's path leads to a bitmap of the same command line. prepare fills the
// folder, and err is the whole of standard error.
struct OutputIsInputCase {
    // Becomes the end of the test's name, so it has to be unique in the table and hold only
    // letters, digits or underscores.
    std::string name;
    std::function<void(const test::TempDir&)> prepare;
    std::vector<std::string> arguments;
    std::string err;
    std::vector<std::string> bitmaps;  // files that must keep their bytes
};

void PrintTo(const OutputIsInputCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputIsInputTest : public testing::TestWithParam<OutputIsInputCase> {};

TEST_P(OutputIsInputTest, IsRefusedAndTheBitmapKeepsItsBytes) {
    const OutputIsInputCase& c = GetParam();
    test::TempDir dir;
    c.prepare(dir);
    // Listed after prepare and before the run, so an equal listing afterwards shows that no icon
    // and no temporary file was added.
    const auto before = dir.Entries();
    const Outcome run = RunConverter(dir, c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    // The listing alone would not notice a bitmap overwritten under its own name.
    for (const std::string& bitmap : c.bitmaps)
        EXPECT_EQ(test::ReadFile(dir / bitmap), kPicture) << bitmap;
    EXPECT_EQ(dir.Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, OutputIsInputTest,
    testing::Values(
        OutputIsInputCase{"OutputNamesTheBitmap",
                          [](const test::TempDir& d) { test::WriteFile(d / "a.bmp", kPicture); },
                          {"-o", "a.bmp", "a.bmp"},
                          "korvanix-convert: a.bmp: Icon file \"a.bmp\" would replace the bitmap a.bmp.\n",
                          {"a.bmp"}},
        OutputIsInputCase{"OutputSpelledOtherwise",
                          [](const test::TempDir& d) {
                              test::WriteFile(d / "a.bmp", kPicture);
                              // sub has to exist for ./sub/../a.bmp to resolve. The path then
                              // means a.bmp although its text differs, so comparing names is not
                              // enough to refuse it.
                              std::filesystem::create_directory(d / "sub");
                          },
                          {"-o", "./sub/../a.bmp", "a.bmp"},
                          "korvanix-convert: a.bmp: Icon file \"./sub/../a.bmp\" would replace the bitmap a.bmp.\n",
                          {"a.bmp"}},
        OutputIsInputCase{"BitmapNamedIco",
                          [](const test::TempDir& d) { test::WriteFile(d / "pic.ico", kPicture); },
                          {"pic.ico"},
                          "korvanix-convert: pic.ico: Icon file \"pic.ico\" would replace the bitmap pic.ico.\n",
                          {"pic.ico"}},
        OutputIsInputCase{"LinkFromIconToBitmap",
                          [](const test::TempDir& d) {
                              test::WriteFile(d / "photo.bmp", kPicture);
                              // A link's target is relative to the link's own folder. The default
                              // output for photo.bmp is photo.ico, and writing through that link
                              // would reach the bitmap.
                              std::filesystem::create_symlink("photo.bmp", d / "photo.ico");
                          },
                          {"photo.bmp"},
                          "korvanix-convert: photo.bmp: Icon file \"photo.ico\" would replace the bitmap photo.bmp.\n",
                          {"photo.bmp"}},
        OutputIsInputCase{"OutputIsAnotherInput",
                          [](const test::TempDir& d) {
                              test::WriteFile(d / "a.bmp", kPicture);
                              // This file is a bitmap despite its name. It is the output of a.bmp
                              // and also of itself, so both conversions are refused, in the order
                              // of the arguments, and neither can destroy it.
                              test::WriteFile(d / "a.ico", kPicture);
                          },
                          {"a.bmp", "a.ico"},
                          "korvanix-convert: a.bmp: Icon file \"a.ico\" would replace the bitmap a.ico.\n"
                          "korvanix-convert: a.ico: Icon file \"a.ico\" would replace the bitmap a.ico.\n",
                          {"a.bmp", "a.ico"}}),
    [](const auto& row) { return row.param.name; });

// Through a second view of the folder (a bind-style FUSE mount, here a link
// that a hook gives another device) the icon file is the bitmap under
// another identity: its size, times and first bytes show it, and it is
// refused.
TEST(Converter, TheBitmapThroughAnotherViewOfItsFolderIsRefused) {
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    // The link leads back to the folder itself, so view/a.bmp and a.bmp are the same file.
    std::filesystem::create_directory_symlink(".", dir / "view");
    // Runs in the child after fork, so the variable is not set for the tests that follow.
    const ChildSetup otherView = [] { ::setenv("KORVANIX_TEST_OTHER_VIEW", "view", 1); };
    const Outcome same = RunConverter(dir, {"-o", "view/a.bmp", "a.bmp"}, otherView);
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.err, "korvanix-convert: a.bmp: Icon file \"view/a.bmp\" would replace the bitmap a.bmp.\n");
    EXPECT_EQ(test::ReadFile(dir / "a.bmp"), kPicture);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.bmp", "view"}));
}

TEST(Converter, RefusedOutputLetsTheOtherBitmapsGoOn) {
    test::TempDir dir;
    test::WriteFile(dir / "pic.ico", kPicture);
    test::WriteFile(dir / "other.bmp", kPicture);
    // The refused bitmap comes first, to show that it does not stop the batch. The status is still
    // 1 though other.ico is written.
    const Outcome run = RunConverter(dir, {"pic.ico", "other.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: pic.ico: Icon file \"pic.ico\" would replace the bitmap pic.ico.\n");
    EXPECT_EQ(test::ReadFile(dir / "pic.ico"), kPicture);
    EXPECT_EQ(test::ReadFile(dir / "other.ico"), ExpectedIcon(32));
}

TEST(Converter, AnExistingFolderIsTheOutputFolderEvenForOneBitmap) {
    // The folder by its plain name, with a slash, and through a link: each time the icon must be
    // out/a.ico and not a file called out or link.
    for (const char* output : {"out", "out/", "link"}) {
        test::TempDir dir;
        test::WriteFile(dir / "a.bmp", kPicture);
        std::filesystem::create_directory(dir / "out");
        std::filesystem::create_directory_symlink("out", dir / "link");
        const Outcome run = RunConverter(dir, {"-o", output, "a.bmp"});
        EXPECT_EQ(run.status, 0) << output;
        EXPECT_EQ(run.err, "") << output;
        EXPECT_EQ(test::ReadFile(dir / "out/a.ico"), ExpectedIcon(32)) << output;
    }
}

TEST(Converter, TheSameBitmapListedTwiceIsConvertedOnce) {
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    std::filesystem::create_directory(dir / "icons");
    // All four turns share one folder, so the second overwrites the a.ico of the first, which must
    // not count as a failure. a.bmp and ./a.bmp are one bitmap despite the spelling. That is also
    // why the last row may name a single file with -o, which two different bitmaps may not.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"a.bmp", "a.bmp"},
                                               {"a.bmp", "./a.bmp"},
                                               {"-o", "icons", "a.bmp", "a.bmp"},
                                               {"-o", "one.ico", "a.bmp", "./a.bmp"}}) {
        const Outcome run = RunConverter(dir, arguments);
        EXPECT_EQ(run.status, 0) << arguments.back();
        EXPECT_EQ(run.err, "") << arguments.back();
    }
    EXPECT_EQ(test::ReadFile(dir / "a.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "icons/a.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "one.ico"), ExpectedIcon(32));
}

// A bitmap whose name may need quoting, and the whole of standard error expected for it. An empty
// contents gives the failure of a file that cannot be opened; other contents give that of a file
// that is no bitmap.
struct NameCase {
    std::string name;
    std::string file;  // the bitmap's name; it is created only when contents is not empty
    Bytes contents;
    std::string err;  // with HERE for the folder
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NameInMessageTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameInMessageTest, OneFailureIsOneLine) {
    const NameCase& c = GetParam();
    test::TempDir dir;
    if (!c.contents.empty())
        test::WriteFile(dir / c.file, c.contents);
    const Outcome run = RunConverter(dir, {c.file});
    std::string expected = c.err;
    // The folder's path is known only at run time, so the table holds the word HERE. The first one
    // is replaced; a row without it is compared as it stands.
    const std::size_t here = expected.find("HERE");
    if (here != std::string::npos)
        expected.replace(here, 4, Here(dir));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, expected);
}

// Long enough to be read as a file header and refused for what it holds, not for its length. The
// interrupt tests also use it as the old content of an icon file, where only its being unchanged
// matters.
const Bytes kNotABitmap = {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n', '\n'};

// A name with control characters or invalid UTF-8 is expected in the shell's $'...' form: a
// newline as \n, a quote as \', and other bytes in octal, so escape, 0x1b, is \033. The bytes ff
// fe are no UTF-8 and become \377\376. The bytes c2 9b are valid UTF-8 for a control character, so
// they are quoted too. An accented letter and double quotes stay as they are. The literal with
// \x9b is split so that the 1 after it is not read as a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Names, NameInMessageTest,
    testing::Values(NameCase{"Newline", "bad\nname.bmp", kNotABitmap,
                             "korvanix-convert: $'bad\\nname.bmp': Bitmap image is not valid.\n"},
                    NameCase{"TabAndQuote", "it's\tx.bmp", kNotABitmap,
                             "korvanix-convert: $'it\\'s\\tx.bmp': Bitmap image is not valid.\n"},
                    NameCase{"EscapeInMissingFile",
                             "miss\x1b[31m.bmp",
                             {},
                             "korvanix-convert: $'miss\\033[31m.bmp': Cannot open file $'HERE/miss\\033[31m.bmp'. "
                             "No such file or directory.\n"},
                    NameCase{"NotUtf8", "\xff\xfe.bmp", kNotABitmap,
                             "korvanix-convert: $'\\377\\376.bmp': Bitmap image is not valid.\n"},
                    NameCase{"C1Control",
                             "a\xc2\x9b"
                             "1m.bmp",
                             kNotABitmap, "korvanix-convert: $'a\\302\\2331m.bmp': Bitmap image is not valid.\n"},
                    NameCase{"PlainUtf8StaysAsItIs", "caf\xc3\xa9 \"x\".bmp", kNotABitmap,
                             "korvanix-convert: caf\xc3\xa9 \"x\".bmp: Bitmap image is not valid.\n"}),
    [](const auto& row) { return row.param.name; });

// Standard input taken from the file at path in the converter's folder.
ChildSetup InputFrom(const std::string& path) {
    // path is captured by value, because the returned function runs after the parameter is gone.
    return [path] {
        const int in = ::open(path.c_str(), O_RDONLY);
        // 126 differs from the statuses that the tests expect of the converter, so a failed setup
        // shows as a wrong status.
        if (in < 0 || ::dup2(in, 0) < 0)
            ::_exit(126);
    };
}

// A name holding an escape sequence, a carriage return and a newline is
// quoted alike in a batch's failure line and in one through the standard
// streams, both as the line's bitmap and where the message names the file:
// no raw control byte reaches the terminal, and no second line is forged.
TEST(Converter, NamesAreQuotedAlikeInABatchAndThroughTheStandardStreams) {
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    // No such file is created, so opening fails both in a batch and on the way to standard output,
    // and the two messages can be compared with one text.
    const std::string bitmap = "x\x1b[31m\r\nz.bmp";
    const std::string missing = "korvanix-convert: $'x\\033[31m\\r\\nz.bmp': Cannot open file $'" + Here(dir) +
                                "/x\\033[31m\\r\\nz.bmp'. No such file or directory.\n";
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{bitmap}, {"-o", "-", bitmap}}) {
        const Outcome run = RunConverter(dir, arguments);
        EXPECT_EQ(run.status, 1) << arguments.size();
        EXPECT_EQ(run.err, missing) << arguments.size();
    }
    // The folder in this path does not exist, so creating the icon fails. With standard input the
    // line names the bitmap as "-", while the path in the message is quoted as before.
    const std::string icon = "no\x1b[2J\r\nwhere/a.ico";
    const std::string cannotCreate =
        ": Cannot create file $'" + Here(dir) + "/no\\033[2J\\r\\nwhere/a.ico'. No such file or directory.\n";
    const Outcome batch = RunConverter(dir, {"-o", icon, "a.bmp"});
    EXPECT_EQ(batch.err, "korvanix-convert: a.bmp" + cannotCreate);
    const Outcome streamed = RunConverter(dir, {"-", "-o", icon}, InputFrom("a.bmp"));
    EXPECT_EQ(streamed.err, "korvanix-convert: -" + cannotCreate);
}

// Under a file size limit below the icon, an icon written to standard output
// (a file) is refused before any of it is written, with the message that an
// icon file gets; nothing ends the converter by a signal.
TEST(Converter, AnIconPastTheFileSizeLimitIsAStreamWriteError) {
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    const ChildSetup limit = [] {
        // Soft and hard limit are equal, so the converter cannot raise it, and it applies to each
        // file it writes. A write past it normally sends SIGXFSZ, whose default action ends the
        // process; hence the checks that signal is 0.
        const rlimit twoKiB{2048, 2048};
        if (::setrlimit(RLIMIT_FSIZE, &twoKiB) != 0)
            ::_exit(126);
    };
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-o", "-", "a.bmp"}, {"-o", "a.ico", "a.bmp"}}) {
        const Outcome run = RunConverter(dir, arguments, limit);
        EXPECT_EQ(run.signal, 0) << arguments[1];
        EXPECT_EQ(run.status, 1) << arguments[1];
        EXPECT_EQ(run.err, "korvanix-convert: a.bmp: Stream write error.\n") << arguments[1];
        EXPECT_EQ(run.out, "") << arguments[1];
    }
    // InputFrom returns a setup, which is called at once, so that both preparations happen in the
    // one child. Capturing by reference is enough, since the child runs this before RunConverter
    // returns.
    const Outcome streamed = RunConverter(dir, {"-"}, [&] {
        InputFrom("a.bmp")();
        limit();
    });
    EXPECT_EQ(streamed.signal, 0);
    EXPECT_EQ(streamed.status, 1);
    EXPECT_EQ(streamed.err, "korvanix-convert: -: Stream write error.\n");
    EXPECT_EQ(streamed.out, "");
    // After all three runs neither a.ico nor a temporary file may be there.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bmp"});
}

// A batch whose failure lines, written to a file, pass the file size limit
// goes on with the other bitmaps and ends with 1: the lines that fit are
// whole, the rest are left out.
TEST(Converter, FailureLinesPastTheFileSizeLimitEndNothing) {
    test::TempDir dir;
    // Size 16 keeps a.ico itself below the limit of 2048 bytes, which holds for the icon as well
    // as for the failure lines.
    std::vector<std::string> arguments = {"-s", "16", "a.bmp"};
    test::WriteFile(dir / "a.bmp", kPicture);
    // A line for bad10.bmp is 56 characters long with its line end, one for bad0.bmp 55. Sixty of
    // them make 10 x 55 + 50 x 56 = 3350 bytes, well past the 2048 that fit.
    for (int i = 0; i < 60; ++i) {
        test::WriteFile(dir / ("bad" + std::to_string(i) + ".bmp"), kNotABitmap);
        arguments.push_back("bad" + std::to_string(i) + ".bmp");
    }
    const Outcome run = RunConverter(dir, arguments, [] {
        const rlimit twoKiB{2048, 2048};
        if (::setrlimit(RLIMIT_FSIZE, &twoKiB) != 0)
            ::_exit(126);
    });
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test::ReadFile(dir / "a.ico"), ExpectedIcon(16));
    // back() on an empty string is undefined, so an empty output has to end the test here.
    ASSERT_FALSE(run.err.empty());
    EXPECT_LE(run.err.size(), 2048u);
    // getline also returns a last line without a line end, so a cut there has to be looked for
    // separately.
    EXPECT_EQ(run.err.back(), '\n');
    // The number is left open, because the threads may report in any order and some of the lines
    // are left out.
    const std::regex whole("korvanix-convert: bad[0-9]+\\.bmp: Bitmap image is not valid\\.");
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
}

// Descriptors 0 and 2 closed, as a daemon may start the converter: while it
// works (stopped by its test hook after writing its temporary files) both
// are open on /dev/null, so that no failure line can land in an icon.
TEST(Converter, ClosedStandardDescriptorsAreOpenedOnDevNull) {
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    test::WriteFile(dir / "b.bmp", kNotABitmap);
    test::WriteFile(dir / "c.bmp", kPicture);
    const Captured files(dir);
    // Started without RunConverter, because the test has to see each stop and let the converter go
    // on. The setup closes descriptors 0 and 2 after the capture files were attached to them.
    const pid_t child = StartConverter(dir, {"-j", "2", "a.bmp", "b.bmp", "c.bmp"}, files, [] {
        ::setenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES", std::to_string(SIGSTOP).c_str(), 1);
        ::close(0);
        ::close(2);
    });
    int status = 0;
    int stops = 0;
    // WUNTRACED makes waitpid return for a stop as well as for the end. At each stop the
    // descriptors are looked at and SIGCONT sent. The number of stops is not fixed, so the loop
    // runs until the status is an exit or a fatal signal, which Collect then reads.
    while (::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status)) {
        ++stops;
        for (const int descriptor : {0, 2}) {
            // On Linux this link names the file behind a descriptor of the process, and it can be
            // read while the process is stopped.
            const std::string link = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(descriptor);
            std::error_code error;
            // With the error code given, a closed descriptor yields an empty path and no
            // exception, so the check fails with the descriptor's number and the converter is
            // still continued.
            const std::string target = std::filesystem::read_symlink(link, error).string();
            EXPECT_EQ(target, "/dev/null") << "descriptor " << descriptor;
        }
        ::kill(child, SIGCONT);
    }
    const Outcome run = Collect(status, files);
    // Without a single stop the loop would have checked nothing.
    EXPECT_GE(stops, 1);
    // The failure line of b.bmp goes to /dev/null, so the status is what remains to tell of it.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(test::ReadFile(dir / "a.ico"), ExpectedIcon(32));
    EXPECT_EQ(test::ReadFile(dir / "c.ico"), ExpectedIcon(32));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.bmp", "a.ico", "b.bmp", "c.bmp", "c.ico"}));
}

// Under a limit of one process for its user no worker thread can be made:
// the converter does all the work on its own thread and says nothing of it.
TEST(Converter, RunsOnTheCallingThreadWhenNoWorkerCanBeMade) {
    test::TempDir dir;
    ::chmod(dir.Path().c_str(), 0777);
    std::vector<std::string> arguments = {"-j", "8"};
    for (int i = 0; i < 4; ++i) {
        test::WriteFile(dir / ("p" + std::to_string(i) + ".bmp"), kPicture);
        arguments.push_back("p" + std::to_string(i) + ".bmp");
    }
    const Outcome run = RunConverter(dir, arguments, [] {
        // The limit on processes does not hold for root, so a run as root first changes to another
        // user. The group goes first, since after setuid the right to change it is gone. The
        // folder was opened to everyone above so that this user can create the icons in it.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        // The limit counts the user's threads as well as processes, and the converter itself
        // already uses up the one. Creating a further thread therefore fails.
        const rlimit oneProcess{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &oneProcess) != 0)
            ::_exit(126);
    });
    // Eight jobs were asked for and none could be started, yet this is neither a failure nor worth
    // a message.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(test::ReadFile(dir / ("p" + std::to_string(i) + ".ico")), ExpectedIcon(32)) << i;
}

// Six bitmaps p0.bmp ... p5.bmp in the folder, and the arguments that
// convert them on two threads into its folder "icons".
std::vector<std::string> SixBitmapsIntoIcons(const test::TempDir& dir) {
    // The icons get a folder of their own, so a listing of it shows just what the converter wrote.
    std::filesystem::create_directory(dir / "icons");
    std::vector<std::string> arguments = {"-j", "2", "-o", "icons"};
    for (int i = 0; i < 6; ++i) {
        test::WriteFile(dir / ("p" + std::to_string(i) + ".bmp"), kPicture);
        arguments.push_back("p" + std::to_string(i) + ".bmp");
    }
    return arguments;
}

// The parameter is the signal's number. Both tests of this class run once for each signal in the
// list below.
class InterruptTest : public testing::TestWithParam<int> {};

// The converter raises the signal itself once its temporary files are
// written, before any is renamed: it must remove them and end by that signal.
TEST_P(InterruptTest, RemovesTemporariesAndEndsByTheSignal) {
    const int signal = GetParam();
    test::TempDir dir;
    const std::vector<std::string> arguments = SixBitmapsIntoIcons(dir);
    const Outcome run = RunConverter(dir, arguments, [signal] {
        ::setenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES", std::to_string(signal).c_str(), 1);
    });
    // The converter must die by the signal and not exit with a status, so that a calling shell can
    // tell an interruption from a failure.
    EXPECT_EQ(run.signal, signal);
    // How many icons are there is left open, but each must be whole. On SIGKILL no clean-up can
    // run, so that row holds where temporary files have no names and vanish with the process.
    for (const std::string& name : test::TempDir::EntriesOf(dir / "icons")) {
        EXPECT_EQ(name.find(".korvanix-"), std::string::npos) << name;
        EXPECT_EQ(test::ReadFile(dir / ("icons/" + name)), ExpectedIcon(32)) << name;
    }
}

// sigabbrev_np gives the name without SIG, such as INT or TERM, which is valid as the end of a
// test's name.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptTest, testing::Values(SIGINT, SIGTERM, SIGHUP, SIGKILL),
                         [](const auto& row) { return std::string(sigabbrev_np(row.param)); });

// One conversion on one thread, stopped the same way: with a named
// temporary, or over an icon already there, it leaves no temporary and the
// old icon whole, and ends by the signal.
TEST_P(InterruptTest, OneConversionRemovesItsTemporaryAndEndsByTheSignal) {
    const int signal = GetParam();
    // Each row says whether the hook makes the converter use named temporary files and whether an
    // icon is there before the run.
    const struct {
        const char* name;
        bool namedTemporaries;
        bool iconThere;
    } cases[] = {
        {"named temporary", true, false},
        {"named temporary over an icon", true, true},
        {"over an icon", false, true},
    };
    for (const auto& row : cases) {
        // Adds the row's name to failures inside the loop, which would otherwise look alike for
        // all rows.
        SCOPED_TRACE(row.name);
        test::TempDir dir;
        test::WriteFile(dir / "a.bmp", kPicture);
        // These bytes are no icon at all. They just have to be recognisable as the old content,
        // which the run must not touch.
        if (row.iconThere)
            test::WriteFile(dir / "a.ico", kNotABitmap);
        const Outcome run = RunConverter(dir, {"a.bmp"}, [&] {
            if (row.namedTemporaries)
                ::setenv("KORVANIX_TEST_NAMED_TEMPORARIES", "1", 1);
            ::setenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES", std::to_string(signal).c_str(), 1);
        });
        EXPECT_EQ(run.signal, signal);
        // a.ico is expected only where it was there before: the signal comes ahead of the rename,
        // so the new icon has not yet got its name.
        const std::vector<std::string> expected =
            row.iconThere ? std::vector<std::string>{"a.bmp", "a.ico"} : std::vector<std::string>{"a.bmp"};
        // Nothing runs on SIGKILL: a named temporary stays for the next save
        // to remove.
        if (signal != SIGKILL || !row.namedTemporaries) {
            EXPECT_EQ(dir.Entries(), expected);
        }
        if (row.iconThere) {
            // Holds for SIGKILL too: the new bytes go to a temporary file and replace the old icon
            // by a rename, so a kill before that leaves the old one whole.
            EXPECT_EQ(test::ReadFile(dir / "a.ico"), kNotABitmap);
        }
    }
}

// Where temporaries must have names, a batch killed once they are written
// leaves them behind; the next run into the folder removes them, as young
// as they are, since no writer holds them any more.
TEST(Converter, ARerunRemovesTheNamedTemporariesOfAKilledBatch) {
    test::TempDir dir;
    const std::vector<std::string> arguments = SixBitmapsIntoIcons(dir);
    // Reads the folder anew at each call, because it is asked both before and after the second
    // run.
    const auto temporaries = [&] {
        const std::vector<std::string> names = test::TempDir::EntriesOf(dir / "icons");
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& name) { return name.starts_with(".korvanix-"); });
    };
    const Outcome killed = RunConverter(dir, arguments, [] {
        ::setenv("KORVANIX_TEST_NAMED_TEMPORARIES", "1", 1);
        ::setenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES", std::to_string(SIGKILL).c_str(), 1);
    });
    ASSERT_EQ(killed.signal, SIGKILL);
    // Without a leftover here the count of 0 after the second run would prove nothing.
    ASSERT_GE(temporaries(), 1);
    // Converts one bitmap only, yet has to remove what the killed batch left for others. The hooks
    // were set in the first child alone, so this run is an ordinary one.
    const Outcome rerun = RunConverter(dir, {"-o", "icons", "p0.bmp"});
    EXPECT_EQ(rerun.status, 0) << rerun.err;
    EXPECT_EQ(temporaries(), 0);
    EXPECT_EQ(test::ReadFile(dir / "icons/p0.ico"), ExpectedIcon(32));
}

// A bindfs (FUSE) view of the folder from onto at, for the test's life,
// where the tests may mount one.
class BindfsView {
public:
    BindfsView(const std::string& from, const std::string& at) : at_(at) {
        // If bindfs is not installed or may not mount, the shell returns a status other than 0 and
        // the view counts as not mounted, so the test can skip. The paths stand in single quotes
        // and so must not contain one.
        mounted_ = std::system(("bindfs '" + from + "' '" + at + "' 2>/dev/null").c_str()) == 0;
    }
    // The mount has to go before its folder is deleted. Locals are destroyed in reverse order, so
    // a view must be declared after the TempDir it lies in.
    ~BindfsView() {
        if (mounted_) {
            EXPECT_EQ(std::system(("fusermount -u '" + at_ + "'").c_str()), 0);
        }
    }
    bool Mounted() const { return mounted_; }

private:
    std::string at_;
    bool mounted_ = false;
};

// The same on a real file system without unnamed files: a bindfs mount.
TEST(Converter, ARerunRemovesTheTemporariesOfABatchKilledOnAFuseMount) {
    test::TempDir dir;
    std::vector<std::string> arguments = SixBitmapsIntoIcons(dir);
    std::filesystem::create_directory(dir / "real");
    // What the converter writes to icons lands in real, and the checks read real directly, past
    // the mount. Both folders have to exist by now; icons was made by SixBitmapsIntoIcons.
    const BindfsView view(dir / "real", dir / "icons");
    if (!view.Mounted())
        GTEST_SKIP() << "needs bindfs and a FUSE device";
    // The hook for named temporaries is not set here: the file system itself has to make them
    // necessary.
    const Outcome killed = RunConverter(
        dir, arguments, [] { ::setenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES", std::to_string(SIGKILL).c_str(), 1); });
    ASSERT_EQ(killed.signal, SIGKILL);
    if (test::TempDir::EntriesOf(dir / "real").empty())
        GTEST_SKIP() << "the mount offers unnamed files: a killed batch leaves nothing";
    const Outcome rerun = RunConverter(dir, {"-o", "icons", "p0.bmp"});
    EXPECT_EQ(rerun.status, 0) << rerun.err;
    // Exactly one file: the leftovers of the killed batch are gone, and none of its six icons had
    // been finished by then.
    EXPECT_EQ(test::TempDir::EntriesOf(dir / "real"), std::vector<std::string>{"p0.ico"});
}

// An icon file naming the bitmap through a real second view of its folder,
// a bindfs mount, where the bitmap shows another device: refused.
TEST(Converter, TheBitmapThroughABindfsViewOfItsFolderIsRefused) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory(dir / "view");
    test::WriteFile(dir / "real/a.bmp", kPicture);
    const BindfsView view(dir / "real", dir / "view");
    if (!view.Mounted())
        GTEST_SKIP() << "needs bindfs and a FUSE device";
    // The bitmap is read by its real path and only the icon goes through the view, so the two
    // paths lead to one file with different device numbers.
    const Outcome run = RunConverter(dir, {"-o", "view/a.bmp", "real/a.bmp"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: real/a.bmp: Icon file \"view/a.bmp\" would replace the bitmap real/a.bmp.\n");
    EXPECT_EQ(test::ReadFile(dir / "real/a.bmp"), kPicture);
}

// /proc/self/status reads as size 0 but holds text: it is refused as no
// bitmap, and no icon is written.
TEST(Converter, AFileWhoseSizeReadsAsZeroIsReadToLearnWhatItHolds) {
    test::TempDir dir;
    // Memory set aside by the announced size would hold nothing. The message must come from the
    // text that was read, not from the size of 0.
    const Outcome run = RunConverter(dir, {"-o", "x.ico", "/proc/self/status"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "korvanix-convert: /proc/self/status: Bitmap image is not valid.\n");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(Converter, VerboseAddsTheReasonOnAnIndentedLine) {
    test::TempDir dir;
    Bmp noWidth;
    // The only field changed from the builder's defaults, so the reason must name the width and
    // nothing else.
    noWidth.width = 0;
    test::WriteFile(dir / "a.bmp", noWidth.Build());
    const Outcome plain = RunConverter(dir, {"a.bmp"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.err, "korvanix-convert: a.bmp: Bitmap image is not valid.\n");
    for (const char* option : {"-v", "--verbose"}) {
        const Outcome verbose = RunConverter(dir, {option, "a.bmp"});
        EXPECT_EQ(verbose.status, 1);
        // The first line stays as it is without the option. The reason follows on a line of its
        // own, set in by two spaces.
        EXPECT_EQ(verbose.err, "korvanix-convert: a.bmp: Bitmap image is not valid.\n  reason: width is 0\n");
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.bmp"});
}

struct OptionFormCase {
    std::string name;
    bool posixlyCorrect;  // POSIXLY_CORRECT set for the converter
    std::vector<std::string> arguments;
    // 1 where bad.bmp is converted too, or where -v is taken as the name of a bitmap that is not
    // there; 0 in the one row with a.bmp alone.
    int status;
    int iconSize;  // of a.ico
    bool reason;   // whether bad.bmp's failure says why (-v)
};

void PrintTo(const OptionFormCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionFormTest : public testing::TestWithParam<OptionFormCase> {};

// The forms getopt takes: grouped short options, shortened long options,
// options after the bitmaps unless POSIXLY_CORRECT asks for them first.
TEST_P(OptionFormTest, AreTakenAsGetoptTakesThem) {
    const OptionFormCase& c = GetParam();
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    Bmp noWidth;
    noWidth.width = 0;
    test::WriteFile(dir / "bad.bmp", noWidth.Build());
    const bool posixlyCorrect = c.posixlyCorrect;
    const Outcome run = RunConverter(dir, c.arguments, [posixlyCorrect] {
        // Set or removed in either case, since the test run may itself have been started with the
        // variable set.
        if (posixlyCorrect)
            ::setenv("POSIXLY_CORRECT", "1", 1);
        else
            ::unsetenv("POSIXLY_CORRECT");
    });
    EXPECT_EQ(run.status, c.status) << run.err;
    // The icon's size shows which value of -s was taken, and its place that a.bmp was taken as a
    // bitmap.
    EXPECT_EQ(test::ReadFile(dir / "a.ico"), ExpectedIcon(c.iconSize));
    // The reason line must appear just where -v was read as an option, so its absence is checked
    // as well.
    EXPECT_EQ(run.err.find("\n  reason: ") != std::string::npos, c.reason) << run.err;
}

// "-vs48" is read as -v and then -s with the value 48. "--si" and "--verb" are long enough to fit
// one option each. With POSIXLY_CORRECT the first bitmap ends the options, so in "-s 16 a.bmp -v
// bad.bmp" the -v is the name of a bitmap that does not exist: status 1 and no reason. After "--"
// the same happens without the variable.
INSTANTIATE_TEST_SUITE_P(
    Forms, OptionFormTest,
    testing::Values(
        OptionFormCase{"GroupedValueNext", false, {"-vs", "48", "a.bmp", "bad.bmp"}, 1, 48, true},
        OptionFormCase{"GroupedValueAttached", false, {"-vs48", "a.bmp", "bad.bmp"}, 1, 48, true},
        OptionFormCase{"ShortenedLong", false, {"--si", "16", "--verb", "a.bmp", "bad.bmp"}, 1, 16, true},
        OptionFormCase{"ShortenedLongWithValue", false, {"--si=64", "--o=a.ico", "a.bmp"}, 0, 64, false},
        OptionFormCase{"AfterTheBitmaps", false, {"a.bmp", "bad.bmp", "-s", "48", "-v"}, 1, 48, true},
        OptionFormCase{
            "PosixlyCorrectFirstBitmapEndsOptions", true, {"-s", "16", "a.bmp", "-v", "bad.bmp"}, 1, 16, false},
        OptionFormCase{"PosixlyCorrectLeadingOptions", true, {"-vs48", "a.bmp", "bad.bmp"}, 1, 48, true},
        OptionFormCase{"DoubleDashEndsOptions", false, {"-s", "16", "--", "a.bmp", "-v"}, 1, 16, false}),
    [](const auto& row) { return row.param.name; });

TEST(Converter, HelpAndVersion) {
    test::TempDir dir;
    const Outcome help = RunConverter(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so this pins the first line and leaves
    // the rest of the help text open.
    EXPECT_EQ(help.out.rfind("Usage: korvanix-convert [-s|--size 16|32|48|64] [-o|--output PATH] [-j|--jobs N] "
                             "[-v|--verbose] BITMAP...\n",
                             0),
              0u);
    EXPECT_EQ(help.err, "");
    const Outcome version = RunConverter(dir, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "korvanix-convert 1.0\n");
}

// Standard input, standard output and the answers to -h, --help and
// --version, each row run in a folder holding a.bmp.
struct StreamCase {
    std::string name;
    std::vector<std::string> arguments;
    const char* standardOutput;  // nullptr: a file; else a device, "pty" for a terminal, or "closed"
    int status;
    std::string out;                      // standard output, exactly
    std::string err;                      // the start of standard error
    std::vector<std::string> files;       // the folder afterwards
    // An empty name, as {} gives, means that no icon file is expected.
    std::pair<std::string, int> written;  // a file expected to hold the icon of this size
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes a terminal of standard output.
void StandardOutputOnATerminal() {
    // O_NOCTTY keeps the new terminal from becoming the controlling one, which would tie the
    // converter to its signals. This side is left open on purpose: once it is closed everywhere,
    // writes to the other side fail. grantpt and unlockpt have to come before the other side can
    // be opened.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
        ::_exit(126);
    // The side that behaves as a terminal: as descriptor 1 it makes the converter see a terminal
    // on its standard output.
    const int side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    if (side < 0 || ::dup2(side, 1) < 0)
        ::_exit(126);
}

class StreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, ReadsAndWritesTheStandardStreams) {
    const StreamCase& c = GetParam();
    test::TempDir dir;
    test::WriteFile(dir / "a.bmp", kPicture);
    // Lies beside the folder and not in it, so the listings in the table need not mention it.
    const std::string input = (dir / "..") + "/" + std::filesystem::path(dir.Path()).filename().string() + ".in";
    test::WriteFile(input, kPicture);
    const Outcome run = RunConverter(dir, c.arguments, [&] {
        const int in = ::open(input.c_str(), O_RDONLY);
        ::dup2(in, 0);
        // With nullptr none of the branches applies, and descriptor 1 stays on the capture file
        // that StartConverter opened.
        if (c.standardOutput != nullptr && std::string(c.standardOutput) == "pty")
            StandardOutputOnATerminal();
        else if (c.standardOutput != nullptr && std::string(c.standardOutput) == "closed")
            ::close(1);
        else if (c.standardOutput != nullptr)
            ::dup2(::open(c.standardOutput, O_WRONLY), 1);
    });
    ::unlink(input.c_str());
    EXPECT_EQ(run.status, c.status) << run.err;
    // The word icon stands for the bytes of the 32-pixel icon, which are compared whole. Other
    // text is compared with the start of the output, so a few words are enough for the help.
    if (c.out == "icon") {
        const Bytes icon = ExpectedIcon(32);
        EXPECT_EQ(run.out, std::string(icon.begin(), icon.end()));
    } else {
        EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    }
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    // An empty start matches any text, so silence on standard error needs a check of its own.
    if (c.err.empty()) {
        EXPECT_EQ(run.err, "");
    }
    EXPECT_EQ(dir.Entries(), c.files);
    if (!c.written.first.empty()) {
        EXPECT_EQ(test::ReadFile(dir / c.written.first), ExpectedIcon(c.written.second));
    }
}

// Only the start of the message, which is all that the comparison in StreamTest needs.
const char* const kNoTerminal = "korvanix-convert: will not write an icon to a terminal";

// Refusing a terminal ends with 2, as wrong usage does, while a write that fails ends with 1.
// /dev/full can be opened but fails each write with "No space left on device", and a closed
// descriptor fails with "Bad file descriptor". Help and version report that system text, while an
// icon gets "Stream write error" in both cases. The bitmap given twice counts as one, so -o -
// accepts it where two different ones would be refused.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamTest,
    testing::Values(
        StreamCase{"StandardInputToStandardOutput", {"-"}, nullptr, 0, "icon", "", {"a.bmp"}, {}},
        StreamCase{"FileToStandardOutput", {"-o", "-", "a.bmp"}, nullptr, 0, "icon", "", {"a.bmp"}, {}},
        StreamCase{
            "FileGivenTwiceToStandardOutput", {"-o", "-", "a.bmp", "./a.bmp"}, nullptr, 0, "icon", "", {"a.bmp"}, {}},
        StreamCase{"StandardInputToAFile",
                   {"-s", "16", "-", "-o", "b.ico"},
                   nullptr,
                   0,
                   "",
                   "",
                   {"a.bmp", "b.ico"},
                   {"b.ico", 16}},
        StreamCase{"NeverToATerminal", {"-o", "-", "a.bmp"}, "pty", 2, "", kNoTerminal, {"a.bmp"}, {}},
        StreamCase{"StandardInputNeverToATerminal", {"-"}, "pty", 2, "", kNoTerminal, {"a.bmp"}, {}},
        StreamCase{"IconToAFullDisk",
                   {"-o", "-", "a.bmp"},
                   "/dev/full",
                   1,
                   "",
                   "korvanix-convert: a.bmp: Stream write error.\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"ShortHelp", {"-h"}, nullptr, 0, "Usage: korvanix-convert ", "", {"a.bmp"}, {}},
        StreamCase{"HelpToAFullDisk",
                   {"--help"},
                   "/dev/full",
                   1,
                   "",
                   "korvanix-convert: write error: No space left on device\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"VersionToAFullDisk",
                   {"--version"},
                   "/dev/full",
                   1,
                   "",
                   "korvanix-convert: write error: No space left on device\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"IconToAClosedStandardOutput",
                   {"-o", "-", "a.bmp"},
                   "closed",
                   1,
                   "",
                   "korvanix-convert: a.bmp: Stream write error.\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"StandardInputToAClosedStandardOutput",
                   {"-"},
                   "closed",
                   1,
                   "",
                   "korvanix-convert: -: Stream write error.\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"HelpToAClosedStandardOutput",
                   {"--help"},
                   "closed",
                   1,
                   "",
                   "korvanix-convert: write error: Bad file descriptor\n",
                   {"a.bmp"},
                   {}},
        StreamCase{"VersionToAClosedStandardOutput",
                   {"--version"},
                   "closed",
                   1,
                   "",
                   "korvanix-convert: write error: Bad file descriptor\n",
                   {"a.bmp"},
                   {}}),
    [](const auto& row) { return row.param.name; });

// A command line that must be refused before any bitmap is converted.
struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    // Without the program's name and the line end, which the test adds.
    std::string problem;  // the first line on standard error
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWithTwoAndWritesNothing) {
    const UsageCase& c = GetParam();
    test::TempDir dir;
    // Both bitmaps are good, so a refusal can come only from the command line.
    test::WriteFile(dir / "a.bmp", kPicture);
    test::WriteFile(dir / "b.bmp", kPicture);
    // A plain file under this name, so that "-o file.ico" with two bitmaps is refused because it
    // is no folder, and not because nothing is there.
    test::WriteFile(dir / "file.ico", {1});
    const Outcome run = RunConverter(dir, c.arguments);
    EXPECT_EQ(run.status, 2);
    // Takes the text up to and with the first line end. Without one, npos + 1 wraps to 0, the
    // piece is empty and the comparison fails.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "korvanix-convert: " + c.problem + "\n");
    EXPECT_NE(run.err.find("Usage: korvanix-convert"), std::string::npos);
    EXPECT_EQ(run.out, "");
    // file.ico is there before and after, and no icon has joined it.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.bmp", "b.bmp", "file.ico"}));
}

// A problem is named by the option and not by the word it was typed in: "-vx" gives '-x' and
// "--out" gives '--output'. "--ver" fits both --verbose and --version and is refused, while the
// "--verb" of the test above fits one. Options are judged from left to right, so "-s 20 --colour"
// reports the size. Names with control characters are quoted here as in the failure lines.
INSTANTIATE_TEST_SUITE_P(
    Usage, UsageTest,
    testing::Values(UsageCase{"NoBitmap", {}, "no bitmap given"},
                    UsageCase{"OnlyOptions", {"-s", "16"}, "no bitmap given"},
                    UsageCase{"BadSize", {"-s", "20", "a.bmp"}, "icon size must be 16, 32, 48 or 64, not '20'"},
                    UsageCase{
                        "SizeNotANumber", {"--size=big", "a.bmp"}, "icon size must be 16, 32, 48 or 64, not 'big'"},
                    UsageCase{"MissingValue", {"a.bmp", "-o"}, "option '-o' needs a value"},
                    UsageCase{"ZeroJobs", {"-j", "0", "a.bmp"}, "jobs must be a whole number above 0, not '0'"},
                    UsageCase{"UnknownOption", {"--colour", "a.bmp"}, "unknown option '--colour'"},
                    UsageCase{"UnknownInGroup", {"-vx", "a.bmp"}, "unknown option '-x'"},
                    UsageCase{"MissingValueInGroup", {"a.bmp", "-vs"}, "option '-s' needs a value"},
                    UsageCase{"MissingValueShortenedLong", {"a.bmp", "--out"}, "option '--output' needs a value"},
                    UsageCase{"BadSizeInGroup", {"-vs20", "a.bmp"}, "icon size must be 16, 32, 48 or 64, not '20'"},
                    UsageCase{"AmbiguousLong", {"--ver", "a.bmp"}, "ambiguous option '--ver' (--verbose or --version)"},
                    UsageCase{"ValueForAFlag", {"--verbose=yes", "a.bmp"}, "option '--verbose' takes no value"},
                    UsageCase{"BadValueBeforeUnknownOption",
                              {"-s", "20", "--colour", "a.bmp"},
                              "icon size must be 16, 32, 48 or 64, not '20'"},
                    UsageCase{"SeveralIntoAFile",
                              {"-o", "file.ico", "a.bmp", "b.bmp"},
                              "with several bitmaps, -o must name an existing folder: 'file.ico'"},
                    UsageCase{"ControlCharactersQuoted",
                              {"-o", "no\x1b[2Jwhere", "a.bmp", "b.bmp"},
                              "with several bitmaps, -o must name an existing folder: $'no\\033[2Jwhere'"},
                    UsageCase{"StandardInputWithAnotherBitmap",
                              {"-", "a.bmp"},
                              "a bitmap read from standard input ('-') must be the only one"},
                    UsageCase{"SeveralToStandardOutput",
                              {"-o", "-", "a.bmp", "b.bmp"},
                              "-o - writes one icon to standard output, but several bitmaps were given"},
                    UsageCase{"StandardInputIntoAFolder",
                              {"-o", ".", "-"},
                              "a bitmap read from standard input has no name for an icon in the folder '.'; name "
                              "a file with -o"},
                    UsageCase{"SeveralIntoMissingFolder",
                              {"-o", "nowhere", "a.bmp", "b.bmp"},
                              "with several bitmaps, -o must name an existing folder: 'nowhere'"}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace korvanix::test
