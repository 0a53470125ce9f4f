// korvanix-convert reading its bitmap from a pipe on standard input: the same
// bytes give the same outcome as through a path, the input is read as it
// comes and no further than the picture needs, and memory stays as small as
// for a path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/convert/BmpBuilder.h"
#include "tests/convert/TestFiles.h"

namespace korvanix::test {
namespace {

using test::Bmp;
using test::Bytes;

// What the bitmap's bytes are: a head, then the filler repeated count times,
// or without end.
struct Input {
    Bytes head;
    Bytes filler;
    std::uint64_t count = 0;
    bool endless = false;

    std::uint64_t Length() const { return head.size() + filler.size() * count; }
};

struct Conversion {
    int status = -1;
    std::string err;
    Bytes icon;
    long peakKiB = 0;           // the converter's largest resident size
    std::uint64_t written = 0;  // bytes the pipe took before the converter ended
};

// Runs the converter in folder with arguments and standard input from
// stdinFd (closed here), writing feed's bytes into writeFd until they end or
// the converter stops reading.
Conversion RunConverter(const test::TempDir& folder, const std::vector<std::string>& arguments, int stdinFd,
                        int writeFd, const Input* feed) {
    const std::string err = folder / "err";
    const pid_t child = ::fork();
    if (child == 0) {
        if (writeFd >= 0)
            ::close(writeFd);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (::chdir(folder.Path().c_str()) != 0 || errFd < 0 || ::dup2(stdinFd, 0) < 0 || ::dup2(errFd, 2) < 0)
            ::_exit(127);
        std::vector<char*> argv{const_cast<char*>(KORVANIX_CONVERT_PROGRAM)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(KORVANIX_CONVERT_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(stdinFd);
    Conversion run;
    if (feed) {
        // The converter stops reading when it has judged the bytes: the next
        // write then fails with EPIPE.
        const auto put = [&](const Bytes& bytes) {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t wrote = ::write(writeFd, bytes.data() + done, bytes.size() - done);
                if (wrote < 0 && errno == EINTR)
                    continue;
                if (wrote <= 0)
                    return false;
                done += std::size_t(wrote);
                run.written += std::uint64_t(wrote);
            }
            return true;
        };
        bool open = put(feed->head);
        for (std::uint64_t i = 0; open && (feed->endless || i < feed->count); ++i)
            open = put(feed->filler);
        ::close(writeFd);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    const Bytes text = test::ReadFile(err);
    run.err.assign(text.begin(), text.end());
    run.icon = test::ReadFile(folder / "out.ico");
    ::unlink((folder / "out.ico").c_str());
    return run;
}

Conversion ThroughAPipe(const test::TempDir& folder, const Input& input, const std::string& size) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    return RunConverter(folder, {"-s", size, "-", "-o", "out.ico"}, ends[0], ends[1], &input);
}

// The same bytes as a file named "-" would be; a large filler of zeros
// stays a hole.
Conversion ThroughAPath(const test::TempDir& folder, const Input& input, const std::string& size) {
    const std::string path = folder / "a.bmp";
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, input.head.data(), input.head.size()), ssize_t(input.head.size()));
        const bool zeros = std::all_of(input.filler.begin(), input.filler.end(), [](auto b) { return b == 0; });
        for (std::uint64_t i = 0; !zeros && i < input.count; ++i)
            EXPECT_EQ(::write(fd, input.filler.data(), input.filler.size()), ssize_t(input.filler.size()));
        EXPECT_EQ(::ftruncate(fd, off_t(input.Length())), 0);
        ::close(fd);
    }
    Conversion run =
        RunConverter(folder, {"-s", size, "a.bmp", "-o", "out.ico"}, ::open("/dev/null", O_RDONLY), -1, nullptr);
    // The failure line names the bitmap: "-" for standard input.
    for (std::size_t at; (at = run.err.find(" a.bmp: ")) != std::string::npos;)
        run.err.replace(at, 8, " -: ");
    ::unlink(path.c_str());
    return run;
}

constexpr std::uint64_t kMiB = 1 << 20;

// A picture of width x height at 24 bits whose bottom row is red and every
// other byte 0, in the file's order: the headers and the bottom row, then
// zeros to the end.
Input RedBottomRow(int width, int height) {
    Bmp bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = 24;
    const std::size_t rowSize = (std::size_t(width) * 3 + 3) / 4 * 4;
    bmp.pixels.assign(rowSize, 0);
    for (int x = 0; x < width; ++x)
        bmp.pixels[std::size_t(x) * 3 + 2] = 0xFF;
    Input input{bmp.Build(), Bytes(rowSize, 0), std::uint64_t(height - 1)};
    return input;
}

struct PipedCase {
    const char* name;
    Input (*input)();
    bool icon;                  // an icon is expected, else a failure
    std::uint64_t mostWritten;  // bytes the pipe may take at most
    const char* size = "32";
};

void PrintTo(const PipedCase& c, std::ostream* os) {
    *os << c.name;
}

class PipedInputTest : public testing::TestWithParam<PipedCase> {
protected:
    void SetUp() override { previous_ = std::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int) = nullptr;
};

TEST_P(PipedInputTest, GivesThePathsOutcomeReadingWhatThePictureNeeds) {
    const PipedCase& c = GetParam();
    test::TempDir dir;
    const Input input = c.input();
    Input finite = input;
    if (finite.endless) {
        finite.endless = false;
        finite.count = 16;
    }
    const Conversion path = ThroughAPath(dir, finite, c.size);
    const Conversion pipe = ThroughAPipe(dir, input, c.size);
    EXPECT_EQ(pipe.status, path.status) << pipe.err;
    EXPECT_EQ(pipe.status, c.icon ? 0 : 1) << pipe.err;
    EXPECT_EQ(pipe.err, path.err);
    EXPECT_EQ(pipe.icon, path.icon);
    EXPECT_EQ(pipe.icon.empty(), !c.icon);
    EXPECT_LE(pipe.written, c.mostWritten);
    // Memory is bounded as for the path, whatever the input's length.
    EXPECT_LT(pipe.peakKiB, 64 * 1024) << "the path took " << path.peakKiB << " KiB";
}

INSTANTIATE_TEST_SUITE_P(
    Pipes, PipedInputTest,
    testing::Values(
        // Endless text, as `yes` writes it: its first two bytes refuse it.
        PipedCase{"EndlessTextIsRefusedFromItsFirstBytes",
                  [] {
                      Bytes line;
                      for (int i = 0; i < 32768; ++i)
                          line.insert(line.end(), {'y', '\n'});
                      return Input{{}, line, 0, true};
                  },
                  false, kMiB},
        // Endless bytes after a whole picture: reading stops with its pixels.
        PipedCase{"EndlessBytesAfterAPictureAreNotRead",
                  [] {
                      Input input = RedBottomRow(300, 200);
                      for (std::uint64_t i = 0; i < input.count; ++i)
                          input.head.insert(input.head.end(), input.filler.begin(), input.filler.end());
                      input.filler.assign(65536, 0x5A);
                      input.endless = true;
                      return input;
                  },
                  true, 200 * 904 + kMiB},
        // 20000 x 19000 at 24 bits: 1.06 GiB of pixels, streamed through.
        PipedCase{"APictureOfOverOneGibibyte", [] { return RedBottomRow(20000, 19000); }, true, 2 * 1024 * kMiB},
        // One bit, 127 x 64, the data ending inside row 10: shrunk to 48, the
        // row of cells that holds the end has both its data and zeros.
        PipedCase{"AOneBitPictureEndingInsideARow",
                  [] {
                      Bmp bmp;
                      bmp.width = 127;
                      bmp.height = 64;
                      bmp.bitCount = 1;
                      bmp.palette = {0x000000, 0xFFFFFF};
                      bmp.pixels.assign(16 * 10 + 10, 0xFF);
                      return Input{bmp.Build(), {}, 0};
                  },
                  true, 1024, "48"},
        PipedCase{"ARunLengthPicture",
                  [] {
                      Bmp bmp;
                      bmp.width = 40;
                      bmp.height = 30;
                      bmp.bitCount = 8;
                      bmp.compression = 1;
                      bmp.palette = {0x000000, 0xFF0000, 0x00FF00};
                      for (int row = 0; row < 30; ++row)
                          bmp.pixels.insert(bmp.pixels.end(), {20, std::uint8_t(1 + row % 2), 20, 2, 0, 0});
                      bmp.pixels.insert(bmp.pixels.end(), {0, 1});
                      return Input{bmp.Build(), Bytes(65536, 0x11), 0, true};
                  },
                  true, 2 * kMiB},
        PipedCase{"AnEmptyInput", [] { return Input{}; }, true, 0},
        PipedCase{"CutShortInTheHeader",
                  [] {
                      return Input{{'B', 'M', 0, 0, 0}, {}, 0};
                  },
                  false, 5}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace korvanix::test
