#include "ui/tree/ShellChangeNotifier.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>

#include <QMetaObject>
#include <QObject>

#include "ui/common/FileNames.h"

namespace korvanix {

namespace {
// Entries created, deleted or renamed; nothing else.
constexpr uint32_t kReportedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// Adds the folder to the inotify instance: its watch descriptor, the one it
// had when the instance watches that very directory already; -1 on failure.
int AddFolder(int changes, const QString& folder) {
    return inotify_add_watch(changes, FileNameBytes(folder).constData(), kReportedChanges | IN_ONLYDIR);
}

}  // namespace

// What the worker shares with the notifier and with the report it hands over.
struct TShellChangeNotifier::TWatch {
    TWatch(QString watchedFolder, int changes, int watched, int stop)
        : folder(std::move(watchedFolder)), changeDescriptor(changes), stopDescriptor(stop), watchDescriptor(watched) {}

    QString folder;              // user-interface thread only
    const int changeDescriptor;  // inotify
    const int stopDescriptor;    // eventfd, written once by Stop
    int watchDescriptor;         // the folder's within changeDescriptor; user-interface thread only
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};  // the worker has left by itself
    std::atomic<int> reports{0};
    std::mutex mutex;
    std::condition_variable handoffEnded;
    bool handoffRunning = false;  // guarded by mutex
};

namespace {

using TWatch = TShellChangeNotifier::TWatch;

// Reads every pending report; true when one of them is a reported change.
bool DrainReports(int descriptor, QStringList& names) {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool changed = false;
    for (;;) {
        const ssize_t length = read(descriptor, buffer, sizeof buffer);
        if (length <= 0)
            return changed;
        for (const char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->mask & (kReportedChanges | IN_Q_OVERFLOW)) {
                changed = true;
                if (event->len > 0)
                    names << FileNameFromBytes(event->name);
            }
            p += sizeof(inotify_event) + event->len;
        }
    }
}

// Blocks until a change report or the stop signal; false on the stop signal
// or when the wait itself fails.
bool WaitForReport(TWatch& watch) {
    pollfd descriptors[2] = {{watch.changeDescriptor, POLLIN, 0}, {watch.stopDescriptor, POLLIN, 0}};
    for (;;) {
        const int ready = poll(descriptors, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || watch.stopped || descriptors[1].revents != 0)
            return false;
        if (descriptors[0].revents & (POLLERR | POLLHUP | POLLNVAL))
            return false;
        return true;
    }
}

// Runs on the user-interface thread; always lets the worker go on, even when
// the handler raises.
void RunHandoff(const std::shared_ptr<TWatch>& watch, const TShellChangeNotifier::TChangeHandler& handler,
                const QStringList& names) {
    struct EndHandoff {
        TWatch& watch;
        ~EndHandoff() {
            {
                std::lock_guard lock(watch.mutex);
                watch.handoffRunning = false;
            }
            watch.handoffEnded.notify_all();
        }
    } end{*watch};
    if (!watch->stopped)
        handler(names);
}

// Hands the report over and waits until it has run; false when stopped.
bool HandOver(QObject* context, const std::shared_ptr<TWatch>& watch,
              const TShellChangeNotifier::TChangeHandler& handler, QStringList names) {
    {
        std::lock_guard lock(watch->mutex);
        watch->handoffRunning = true;
    }
    ++watch->reports;
    QMetaObject::invokeMethod(
        context, [watch, handler, names] { RunHandoff(watch, handler, names); }, Qt::QueuedConnection);
    std::unique_lock lock(watch->mutex);
    watch->handoffEnded.wait(lock, [&] { return !watch->handoffRunning || watch->stopped; });
    return !watch->stopped;
}

void RunWorker(QObject* context, std::shared_ptr<TWatch> watch, TShellChangeNotifier::TChangeHandler handler) {
    while (WaitForReport(*watch)) {
        QStringList names;
        if (DrainReports(watch->changeDescriptor, names) && !HandOver(context, watch, handler, names))
            return;
    }
    watch->ended = true;
}

void CloseDescriptors(int a, int b) {
    if (a >= 0)
        close(a);
    if (b >= 0)
        close(b);
}

}  // namespace

TShellChangeNotifier::TShellChangeNotifier(QObject* uiContext, TChangeHandler onChange)
    : context_(uiContext), onChange_(std::move(onChange)) {}

TShellChangeNotifier::~TShellChangeNotifier() {
    Stop();
}

bool TShellChangeNotifier::Watch(const QString& folder) {
    if (KeepWatching(folder))
        return true;
    Stop();
    if (folder.isEmpty())
        return false;
    const int changes = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (changes < 0)
        return false;
    const int watched = AddFolder(changes, folder);
    if (watched < 0) {
        CloseDescriptors(changes, -1);
        return false;
    }
    const int stop = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop < 0) {
        CloseDescriptors(changes, -1);
        return false;
    }
    auto watch = std::make_shared<TWatch>(folder, changes, watched, stop);
    try {
        worker_ = std::thread(RunWorker, context_, watch, onChange_);
    } catch (const std::system_error&) {
        // No thread to be had: nothing is watched, and nothing is reported.
        CloseDescriptors(changes, stop);
        return false;
    }
    watch_ = std::move(watch);
    return true;
}

// Adding the folder again to the running watch keeps what it has queued.
// Should the path now name another directory (the old one replaced), the
// watch moves over to it.
bool TShellChangeNotifier::KeepWatching(const QString& folder) {
    if (!watch_ || watch_->ended || folder.isEmpty() || watch_->folder != folder)
        return false;
    const int watched = AddFolder(watch_->changeDescriptor, folder);
    if (watched < 0)
        return false;
    if (watched != watch_->watchDescriptor) {
        inotify_rm_watch(watch_->changeDescriptor, watch_->watchDescriptor);
        watch_->watchDescriptor = watched;
    }
    return true;
}

void TShellChangeNotifier::Stop() {
    if (!watch_)
        return;
    {
        std::lock_guard lock(watch_->mutex);
        watch_->stopped = true;
    }
    watch_->handoffEnded.notify_all();
    const uint64_t signal = 1;
    [[maybe_unused]] const ssize_t written = write(watch_->stopDescriptor, &signal, sizeof signal);
    worker_.join();
    CloseDescriptors(watch_->changeDescriptor, watch_->stopDescriptor);
    watch_.reset();
}

void TShellChangeNotifier::FolderMoved(const QString& newPath) {
    if (watch_ && !newPath.isEmpty())
        watch_->folder = newPath;
}

QString TShellChangeNotifier::Folder() const {
    return watch_ ? watch_->folder : QString();
}

int TShellChangeNotifier::ReportsHandedOver() const {
    return watch_ ? watch_->reports.load() : 0;
}

}  // namespace korvanix
