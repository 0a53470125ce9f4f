#include "ShellBackgroundListing.h"

#include <mutex>
#include <system_error>
#include <thread>

#include <QMetaObject>
#include <QObject>

namespace korvanix {

// What a worker shares with its owner: the context to hand results to,
// cleared under the lock when the owner goes.
struct TBackgroundListing::TShared {
    std::mutex mutex;
    QObject* context = nullptr;
};

TBackgroundListing::TBackgroundListing(QObject* context, TListed listed)
    : shared_(std::make_shared<TShared>()), listed_(std::move(listed)) {
    shared_->context = context;
}

TBackgroundListing::~TBackgroundListing() {
    std::lock_guard lock(shared_->mutex);
    shared_->context = nullptr;
}

void TBackgroundListing::Request(const QString& folder) {
    if (auto reading = readings_.find(folder); reading != readings_.end())
        reading.value() = true;
    else
        Start(folder);
}

void TBackgroundListing::Start(const QString& folder) {
    readings_.insert(folder, false);
    // The handback runs on the context's thread, where the owner lives as
    // long as the context does: a queued call is dropped with its context.
    auto handBack = [this, shared = shared_, folder](std::optional<std::vector<TShellEntry>> entries) {
        std::lock_guard lock(shared->mutex);
        if (shared->context == nullptr)
            return;
        QMetaObject::invokeMethod(
            shared->context,
            [this, shared, folder, entries = std::move(entries)]() mutable {
                if (shared->context != nullptr)
                    Finished(folder, std::move(entries));
            },
            Qt::QueuedConnection);
    };
    try {
        std::thread([folder, handBack] { handBack(ReadVisibleEntriesProbed(folder)); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the folder stays as it is shown.
        readings_.remove(folder);
    }
}

void TBackgroundListing::Finished(const QString& folder, std::optional<std::vector<TShellEntry>> entries) {
    const bool again = readings_.value(folder, false);
    readings_.remove(folder);
    if (again)
        Start(folder);
    if (listed_)
        listed_(folder, std::move(entries));
}

}  // namespace korvanix
