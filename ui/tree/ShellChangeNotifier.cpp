#include "ui/tree/ShellChangeNotifier.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "failure/Failure.h"
#include "fileio/FolderChanges.h"
#include "ui/common/FileNames.h"

namespace korvanix {

// What the worker shares with the notifier and with the report it hands over.
struct TShellChangeNotifier::TWatch {
    TWatch(QString watchedFolder) : folder(std::move(watchedFolder)), changes(FileNameByteString(folder)) {}

    QString folder;         // user-interface thread only
    FolderChanges changes;  // its rewatching on the user-interface thread only
    std::atomic<bool> stopped{false};
    std::atomic<bool> ended{false};  // the worker has left by itself
    std::atomic<int> reports{0};
    std::mutex mutex;
    std::condition_variable handoffEnded;
    bool handoffRunning = false;  // guarded by mutex
};

namespace {

using TWatch = TShellChangeNotifier::TWatch;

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
    std::vector<std::string> changed;
    while (!watch->stopped && watch->changes.WaitForChanges(changed)) {
        QStringList names;
        for (const std::string& name : changed)
            names << FileNameFromByteString(name);
        if (!HandOver(context, watch, handler, names))
            return;
    }
    watch->ended = true;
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
    std::shared_ptr<TWatch> watch;
    try {
        watch = std::make_shared<TWatch>(folder);
        worker_ = std::thread(RunWorker, context_, watch, onChange_);
    } catch (const Exception&) {
        return false;  // a folder that cannot be watched: nothing is reported
    } catch (const std::system_error&) {
        return false;  // no thread to be had: nothing is watched, and nothing is reported
    }
    watch_ = std::move(watch);
    return true;
}

// Adding the folder again to the running watch keeps what it has queued.
// Should the path now name another directory (the old one replaced), the
// watch moves over to it.
bool TShellChangeNotifier::KeepWatching(const QString& folder) {
    return watch_ && !watch_->ended && !folder.isEmpty() && watch_->folder == folder &&
           watch_->changes.Rewatch(FileNameByteString(folder));
}

void TShellChangeNotifier::Stop() {
    if (!watch_)
        return;
    {
        std::lock_guard lock(watch_->mutex);
        watch_->stopped = true;
    }
    watch_->handoffEnded.notify_all();
    watch_->changes.Stop();
    worker_.join();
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
