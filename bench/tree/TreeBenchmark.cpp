// Expanding and listing again a large folder in the file tree.
//
//   bench_tree [--benchmark_filter=REGEX ...]
//
// The folder holds 20,000 files; in "mixed" 200 of them are bitmaps, in
// "bitmaps" all of them are; "large" holds 100,000 bitmaps. The program's filter is bound as in the main
// window. Each measurement runs from the request to the tree drawn again on
// Qt's offscreen platform, with the folder in the page cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellReaderProcess.h"
#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/BitmapTreeFilter.h"

namespace {

constexpr int kFiles = 20000;
constexpr int kLargeFiles = 100000;

QTemporaryDir* gRoot = nullptr;

QString FolderPath(const char* name) {
    return gRoot->path() + u'/' + QString::fromLatin1(name);
}

bool MakeFolder(const char* name, int bitmapEvery, int files = kFiles) {
    if (!QDir().mkpath(FolderPath(name)))
        return false;
    for (int i = 0; i < files; ++i) {
        const bool bitmap = i % bitmapEvery == 0;
        QFile file(FolderPath(name) + QStringLiteral("/file%1.%2").arg(i).arg(bitmap ? "bmp" : "txt"));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

void BindProgramFilter(korvanix::TShellTreeView& tree) {
    tree.OnAddFolder = korvanix::AddFolderIfBitmapOrFolder;
    tree.resize(300, 600);
    tree.show();
}

// Shows the test folder at the top, once its listing has arrived.
void ShowRoot(korvanix::TShellTreeView& tree) {
    tree.Nodes().SetRootFolder(gRoot->path());
    tree.Build();
    while (korvanix::TShellNodeModel::IsBeingListed(tree.Nodes().Top()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ExpandFolder(benchmark::State& state, const char* name) {
    korvanix::TShellTreeView tree;
    BindProgramFilter(tree);
    for (auto _ : state) {
        state.PauseTiming();
        ShowRoot(tree);
        korvanix::TShellTreeNode* folder = tree.Nodes().FindNode(FolderPath(name));
        state.ResumeTiming();
        tree.Nodes().Expand(folder);
        while (korvanix::TShellNodeModel::IsBeingListed(folder))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tree.repaint();
        benchmark::DoNotOptimize(folder->ChildCount());
    }
    state.counters["nodes"] = tree.Nodes().FindNode(FolderPath(name))->ChildCount();
}

// The CPU time of the calling thread so far, in milliseconds.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Opening a folder of 100,000 bitmaps, from the request until its entries are
// drawn. The CPU column is the window thread's time for all of it; the
// reading itself runs on a worker. "opening_ms" is the window thread's time
// until it is free again after the request, with the folder shown open;
// "longest_ms" the longest the window thread was busy in one go meanwhile
// (waiting for events costs it nothing), which bounds how long a key
// pressed at any moment waits for an answer.
void OpenLargeFolder(benchmark::State& state) {
    korvanix::TShellTreeView tree;
    BindProgramFilter(tree);
    double opening = 0;
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShowRoot(tree);
        korvanix::TShellTreeNode* folder = tree.Nodes().FindNode(FolderPath("large"));
        tree.repaint();
        state.ResumeTiming();
        const double start = ThreadCpuMs();
        tree.Nodes().Expand(folder);
        tree.repaint();
        opening = std::max(opening, ThreadCpuMs() - start);
        while (korvanix::TShellNodeModel::IsBeingListed(folder)) {
            const double before = ThreadCpuMs();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            longest = std::max(longest, ThreadCpuMs() - before);
        }
        const double before = ThreadCpuMs();
        tree.repaint();
        longest = std::max(longest, ThreadCpuMs() - before);
        benchmark::DoNotOptimize(folder->ChildCount());
    }
    state.counters["nodes"] = tree.Nodes().FindNode(FolderPath("large"))->ChildCount();
    state.counters["opening_ms"] = opening;
    state.counters["longest_ms"] = longest;
}

// F5 on the expanded folder: read again on a worker, its children brought up
// to date; from the key to the tree drawn again.
void RelistFolder(benchmark::State& state, const char* name) {
    korvanix::TShellTreeView tree;
    BindProgramFilter(tree);
    ShowRoot(tree);
    tree.Nodes().Expand(tree.Nodes().FindNode(FolderPath(name)));
    tree.setCurrentIndex(tree.Nodes().IndexOf(tree.Nodes().FindNode(FolderPath(name))));
    for (auto _ : state) {
        bool applied = false;
        tree.Nodes().Relist(tree.Nodes().FindNode(FolderPath(name)), [&] { applied = true; });
        while (!applied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tree.repaint();
    }
    state.counters["nodes"] = tree.Nodes().FindNode(FolderPath(name))->ChildCount();
}

// Whether the node has a direct child of this name; cheaper than a search of
// the whole tree, so the waiting loop adds little to the window thread's time.
bool HasChildNamed(const korvanix::TShellTreeNode* node, const QString& name) {
    for (int i = node->ChildCount() - 1; i >= 0; --i)
        if (node->Child(i)->Text() == name)
            return true;
    return false;
}

// Changes in the watched (selected) folder while a branch of 20,000 files
// below it is expanded: from the first change until the tree has drawn the
// last one. The files are made on a thread of their own, as another program
// would make them, so the CPU column is the window thread's time alone: what
// its event handlers spend on the reports, the listing's result and drawing.
void ChangesInWatchedFolder(benchmark::State& state) {
    const int changes = static_cast<int>(state.range(0));
    korvanix::TShellTreeView tree;
    BindProgramFilter(tree);
    ShowRoot(tree);
    tree.Nodes().Expand(tree.Nodes().FindNode(FolderPath("bitmaps")));
    tree.setCurrentIndex(tree.Nodes().IndexOf(tree.Nodes().Top()));
    tree.repaint();
    int round = 0;
    for (auto _ : state) {
        ++round;
        const QString prefix = gRoot->path() + QStringLiteral("/new%1-").arg(round);
        std::thread maker([&] {
            for (int i = 0; i < changes; ++i)
                QFile(prefix + QStringLiteral("%1.bmp").arg(i)).open(QIODevice::WriteOnly);
        });
        const QString last = QStringLiteral("new%1-%2.bmp").arg(round).arg(changes - 1);
        // Sleeps until an event comes: the wait itself costs the thread nothing.
        while (!HasChildNamed(tree.Nodes().Top(), last))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tree.repaint();
        maker.join();
    }
    state.counters["changes"] = changes;
}

BENCHMARK(OpenLargeFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ChangesInWatchedFolder)->Arg(1)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_CAPTURE(ExpandFolder, mixed_200_of_20000, "mixed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RelistFolder, mixed_200_of_20000, "mixed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ExpandFolder, bitmaps_20000_of_20000, "bitmaps")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(RelistFolder, bitmaps_20000_of_20000, "bitmaps")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    korvanix::StartReaderProcess();
    QApplication application(argc, argv);
    QTemporaryDir root;
    gRoot = &root;
    if (!root.isValid() || !MakeFolder("mixed", kFiles / 200) || !MakeFolder("bitmaps", 1) ||
        !MakeFolder("large", 1, kLargeFiles)) {
        fprintf(stderr, "bench_tree: cannot write the test folders under %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
