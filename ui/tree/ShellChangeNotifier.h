// The watch of one folder of the file tree: a worker thread waits for an
// entry of the folder to be created, deleted or renamed (not for writes or
// attribute changes, not in sub-folders) and hands each report to the user-
// interface thread, waiting there until the handler has run before it waits
// again. Stopping wakes the worker from either wait, so a stop never waits on
// a worker that is itself waiting for the user-interface thread; a report
// handed over before the stop is dropped when it arrives.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include <QString>
#include <QStringList>

class QObject;

namespace korvanix {

class TShellChangeNotifier {
public:
    // names: the entries the report is about (may be empty when the system
    // lost track of them). Runs on the thread of uiContext, which must outlive
    // the notifier.
    using TChangeHandler = std::function<void(const QStringList& names)>;

    TShellChangeNotifier(QObject* uiContext, TChangeHandler onChange);
    ~TShellChangeNotifier();
    TShellChangeNotifier(const TShellChangeNotifier&) = delete;
    TShellChangeNotifier& operator=(const TShellChangeNotifier&) = delete;

    // Stops the current watch and starts one on the folder. When the current
    // watch is already on this folder and its worker still runs, it is kept
    // instead, so a change made since it started, even one not yet handed
    // over, is still reported. False, and nothing watched, when the folder is
    // empty, not a directory, or cannot be watched.
    bool Watch(const QString& folder);
    // Ends the worker and closes its descriptors before returning.
    void Stop();
    // The watched folder was renamed (or a folder above it): the watch, which
    // follows the folder itself, goes on under the new path.
    void FolderMoved(const QString& newPath);

    bool IsWatching() const { return watch_ != nullptr; }
    QString Folder() const;
    // Reports the current worker has handed over so far.
    int ReportsHandedOver() const;

    struct TWatch;

private:
    bool KeepWatching(const QString& folder);

    QObject* context_;
    TChangeHandler onChange_;
    std::shared_ptr<TWatch> watch_;
    std::thread worker_;
};

}  // namespace korvanix
