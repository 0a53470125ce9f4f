// Opening a folder of 1,000,000 bitmaps in the file tree: the time from the
// request until every entry is listed and drawn, the process's peak
// resident memory and what stays resident per entry; then the same folder
// listed again (F5) until it is drawn again, and the peak after that. On
// Qt's offscreen platform with the folder in the page cache. Each run is a
// process of its own, so that nothing before it raises the high-water mark.
//
//   bench_tree_large [ENTRIES [FOLDER]]
//
// FOLDER (made once, with ENTRIES empty files, when it does not hold them
// yet) defaults to korvanix-bench-large-ENTRIES under the temporary folder.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>

#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellReaderProcess.h"
#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"
#include "ui/window/BitmapTreeFilter.h"

namespace {

double ResidentMiB() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long total = 0;
    long resident = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &total, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A mark beside the folder says it is whole; counting its entries would
// itself raise the high-water mark.
bool MakeEntries(const QString& folder, long entries) {
    QFile made(folder + QStringLiteral(".made"));
    if (made.exists())
        return true;
    if (!QDir().mkpath(folder))
        return false;
    for (long i = 0; i < entries; ++i) {
        QFile file(folder + QStringLiteral("/picture%1.bmp").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return made.open(QIODevice::WriteOnly);
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest the window thread was busy in one go while waiting (waiting
// for events costs it nothing): how long a key pressed meanwhile may wait.
double WaitWhile(const std::function<bool()>& busy) {
    double longest = 0;
    while (busy()) {
        const double before = ThreadCpuMs();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, ThreadCpuMs() - before);
    }
    return longest;
}

double WaitWhileListing(const korvanix::TShellTreeNode* node) {
    return WaitWhile([node] { return korvanix::TShellNodeModel::IsBeingListed(node); });
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const long entries = argc > 1 ? std::atol(argv[1]) : 1000000;
    korvanix::StartReaderProcess();
    QApplication application(argc, argv);
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                    : QDir::tempPath() + QStringLiteral("/korvanix-bench-large-%1").arg(entries);
    if (entries <= 0 || !MakeEntries(folder + QStringLiteral("/large"), entries)) {
        std::fprintf(stderr, "bench_tree_large: cannot make %ld entries under %s\n", entries, qPrintable(folder));
        return 1;
    }

    korvanix::TShellTreeView tree;
    tree.OnAddFolder = korvanix::AddFolderIfBitmapOrFolder;
    tree.resize(300, 600);
    tree.show();
    tree.Nodes().SetRootFolder(folder);
    tree.Build();
    WaitWhileListing(tree.Nodes().Top());
    korvanix::TShellTreeNode* large = tree.Nodes().FindNode(folder + QStringLiteral("/large"));
    tree.repaint();
    const double before = PeakResidentMiB();
    const double residentBefore = ResidentMiB();

    const auto start = std::chrono::steady_clock::now();
    tree.Nodes().Expand(large);
    while (large->ChildCount() == 0 && korvanix::TShellNodeModel::IsBeingListed(large))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double firstRows = SecondsSince(start);
    const double longest = WaitWhileListing(large);
    tree.repaint();
    const double seconds = SecondsSince(start);

    // What the tree keeps for each entry it shows: the resident growth from
    // before the opening to after it, shared out.
    const double residentAfter = ResidentMiB();
    const double bytesPerEntry = (residentAfter - residentBefore) * 1024.0 * 1024.0 / double(entries);
    std::printf(
        "entries %ld  nodes %d  time %.2f s (first rows after %.2f s, longest window-thread stretch %.0f ms)  peak "
        "resident %.0f MiB (%.0f MiB before opening, %.0f MiB after, %.0f B kept per entry)\n",
        entries, large->ChildCount(), seconds, firstRows, longest, PeakResidentMiB(), before, residentAfter,
        bytesPerEntry);

    // F5 on the open folder: read again on a worker, its children brought up
    // to date, the tree drawn again.
    bool applied = false;
    const auto relistStart = std::chrono::steady_clock::now();
    tree.Nodes().Relist(large, [&applied] { applied = true; });
    const double relistLongest = WaitWhile([&applied] { return !applied; });
    tree.repaint();
    std::printf("listed again in %.2f s (longest window-thread stretch %.0f ms)  peak resident %.0f MiB\n",
                SecondsSince(relistStart), relistLongest, PeakResidentMiB());
    return 0;
}
