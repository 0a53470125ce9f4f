// Picking a bitmap in the main window: how long the window thread is held.
//
//   bench_window_load [--benchmark_filter=REGEX ...]
//
// The bitmaps: a dense one-bit picture of 60000 x 60000 (450 MB, all white
// and no holes: the one-bit shrink reads every block whole to find no
// black) and a 24-bit one of 1024 x 1024, written into a scratch folder and
// read from the page
// cache. "Pick" runs the tree handler's work for the file on a shown window
// (Qt's offscreen platform) and lets the window run its events until the
// bitmap is shown: "pick_ms" is the window thread's time in the pick itself,
// "longest_ms" the longest the window thread was busy in one go from the
// pick until the bitmap was shown (waiting for events costs it nothing),
// which bounds how long a key or a menu waits for an answer. "OnWindowThread"
// reads the same file into the source view on the window thread, as a load
// did before it had a reader of its own: its "longest_ms" is the whole read.
// Times are processor time of the window thread, so a busy machine changes
// them little; the wall time is the benchmark's own column.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "ui/window/PictureView.h"
#include "ui/window/Unit1.h"

namespace {

QTemporaryDir* gFolder = nullptr;

QString BitmapPath(const char* name) {
    return gFolder->path() + u'/' + QString::fromLatin1(name);
}

void Put(std::vector<char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A bottom-up bitmap of width x height at bitCount (1 or 24) bits, its rows
// made by row(y, bytes).
template <typename Row>
bool WriteBitmap(const QString& path, int width, int height, int bitCount, Row row) {
    const std::uint32_t rowBytes = std::uint32_t((std::uint64_t(width) * bitCount + 31) / 32 * 4);
    const std::uint32_t table = bitCount == 1 ? 8 : 0;
    std::vector<char> head;
    head.push_back('B');
    head.push_back('M');
    Put(head, std::uint32_t(54 + table + std::uint64_t(rowBytes) * height), 4);
    Put(head, 0, 4);
    Put(head, 54 + table, 4);
    Put(head, 40, 4);
    Put(head, std::uint32_t(width), 4);
    Put(head, std::uint32_t(height), 4);
    Put(head, 1, 2);
    Put(head, std::uint32_t(bitCount), 2);
    for (int i = 0; i < 6; ++i)
        Put(head, 0, 4);
    if (bitCount == 1) {
        Put(head, 0x000000, 4);
        Put(head, 0xFFFFFF, 4);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head.data(), qint64(head.size())) != qint64(head.size()))
        return false;
    std::vector<char> bytes(rowBytes);
    for (int y = 0; y < height; ++y) {
        row(y, bytes);
        if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
            return false;
    }
    return file.flush();
}

bool WriteBitmaps() {
    const bool large = WriteBitmap(BitmapPath("pal1-450mb.bmp"), 60000, 60000, 1, [](int, std::vector<char>& row) {
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = char(0xFF);
    });
    const bool small = WriteBitmap(BitmapPath("rgb24-1mp.bmp"), 1024, 1024, 24, [](int y, std::vector<char>& row) {
        for (std::size_t x = 0; x < row.size(); ++x)
            row[x] = char(x ^ std::size_t(y));
    });
    return large && small;
}

void WarmPageCache(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {
        }
}

// The processor time of the calling thread so far, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

TForm1& Window() {
    static TForm1* form = [] {
        auto* shown = new TForm1;
        shown->ReportFailureHandler = [](const QString& message) {
            std::fprintf(stderr, "bench_window_load: %s\n", qPrintable(message));
        };
        shown->show();
        QCoreApplication::processEvents();
        return shown;
    }();
    return *form;
}

void Pick(benchmark::State& state, const char* name) {
    const QString path = BitmapPath(name);
    WarmPageCache(path);
    TForm1& form = Window();
    double pick = 0;
    double longest = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        form.ShellTreeView1Change(path);
        pick = std::max(pick, ThreadCpuMs() - start);
        longest = std::max(longest, pick);
        while (form.Controller().Loading()) {
            const double before = ThreadCpuMs();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = std::max(longest, ThreadCpuMs() - before);
        }
        const double before = ThreadCpuMs();
        form.repaint();
        longest = std::max(longest, ThreadCpuMs() - before);
        if (!form.Image1->HoldsBitmap() || form.Image1->Bitmap().Empty())
            state.SkipWithError("the bitmap was not shown");
    }
    state.counters["pick_ms"] = pick;
    state.counters["longest_ms"] = longest;
}

void OnWindowThread(benchmark::State& state, const char* name) {
    const QString path = BitmapPath(name);
    WarmPageCache(path);
    TForm1& form = Window();
    double longest = 0;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        form.Image1->LoadBitmap(path);
        form.repaint();
        longest = std::max(longest, ThreadCpuMs() - start);
    }
    state.counters["longest_ms"] = longest;
}

BENCHMARK_CAPTURE(Pick, pal1_450mb, "pal1-450mb.bmp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(OnWindowThread, pal1_450mb, "pal1-450mb.bmp")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(Pick, rgb24_1mp, "rgb24-1mp.bmp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK_CAPTURE(OnWindowThread, rgb24_1mp, "rgb24-1mp.bmp")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    gFolder = &folder;
    if (!folder.isValid() || !WriteBitmaps()) {
        std::fprintf(stderr, "bench_window_load: cannot write the bitmaps under %s\n", qPrintable(folder.path()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
