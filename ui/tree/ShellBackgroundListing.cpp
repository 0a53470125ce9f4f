#include "ui/tree/ShellBackgroundListing.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <thread>

#include <QMetaObject>
#include <QObject>

#include "ui/tree/ShellDesktop.h"
#include "ui/tree/ShellNameOrder.h"
#include "ui/tree/ShellReaderProcess.h"

namespace korvanix {

namespace {

// A large folder is sorted in parts at once, then merged: a million names
// take a million comparisons twenty times over. What is sorted is each
// entry's place, so that the names are moved once, after.
constexpr std::size_t kSortPartMin = 50000;
constexpr std::size_t kSortParts = 4;

// A folder's entries in the order of its nodes, sorted here so that the
// window thread finds them in order already; the desktop's keep their own.
void SortInFolderOrder(TPackedEntries& entries) {
    std::vector<std::size_t> order(entries.Size());
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at] = at;
    const auto less = [&entries](std::size_t a, std::size_t b) {
        return ShellNameBytesLess(entries.IsFolder(a), entries.Name(a), entries.IsFolder(b), entries.Name(b));
    };
    const std::size_t parts = std::min(kSortParts, order.size() / kSortPartMin);
    if (parts < 2) {
        std::sort(order.begin(), order.end(), less);
    } else {
        std::vector<std::vector<std::size_t>::iterator> bounds;
        for (std::size_t part = 0; part <= parts; ++part)
            bounds.push_back(order.begin() + std::ptrdiff_t(order.size() * part / parts));
        std::vector<std::thread> sorters;
        for (std::size_t part = 1; part < parts; ++part) {
            try {
                sorters.emplace_back([from = bounds[part], to = bounds[part + 1], less] { std::sort(from, to, less); });
            } catch (const std::system_error&) {
                std::sort(bounds[part], bounds[part + 1], less);
            }
        }
        std::sort(bounds[0], bounds[1], less);
        for (std::thread& sorter : sorters)
            sorter.join();
        for (std::size_t part = 1; part < parts; ++part)
            std::inplace_merge(order.begin(), bounds[part], bounds[part + 1], less);
    }
    entries = entries.Reordered(order);
}

}  // namespace

// What a worker shares with its owner: the context to hand results to,
// cleared under the lock when the owner goes.
struct TBackgroundListing::TShared {
    std::mutex mutex;
    QObject* context = nullptr;
};

TBackgroundListing::TBackgroundListing(QObject* context, TListed listed)
    : shared_(std::make_shared<TShared>()), listed_(std::move(listed)), reader_(ReadNodeEntries) {
    shared_->context = context;
}

TBackgroundListing::~TBackgroundListing() {
    std::lock_guard lock(shared_->mutex);
    shared_->context = nullptr;
}

void TBackgroundListing::Request(const QString& folder, std::function<void()> applied) {
    TAfter after;
    if (applied)
        after.push_back(std::move(applied));
    if (auto reading = readings_.find(folder); reading != readings_.end()) {
        // The reading under way may have passed the change already.
        reading->again = true;
        for (auto& waiting : after)
            reading->afterNext.push_back(std::move(waiting));
    } else {
        Start(folder, std::move(after));
    }
}

void TBackgroundListing::Start(const QString& folder, TAfter after) {
    readings_.insert(folder, TReading{false, std::move(after), {}});
    // The handback runs on the context's thread, where the owner lives as
    // long as the context does: a queued call is dropped with its context.
    auto handBack = [this, shared = shared_, folder](const TFolderId& id, std::optional<TPackedEntries> entries) {
        std::lock_guard lock(shared->mutex);
        if (shared->context == nullptr)
            return;
        QMetaObject::invokeMethod(
            shared->context,
            [this, shared, folder, id, entries = std::move(entries)]() mutable {
                if (shared->context != nullptr)
                    Finished(folder, id, std::move(entries));
            },
            Qt::QueuedConnection);
    };
    try {
        std::thread([folder, handBack, reader = reader_] {
            const TFolderId id = FolderIdApart(folder);
            std::optional<TPackedEntries> entries = reader(folder);
            if (entries && !folder.isEmpty())
                SortInFolderOrder(*entries);
            handBack(id, std::move(entries));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the folder stays as it is shown, and what
        // waited for it goes on.
        TReading dropped = readings_.take(folder);
        for (auto& waiting : dropped.afterThis)
            waiting();
    }
}

// What waits runs last: `listed` may show a box whose event loop delivers
// further readings, which find the bookkeeping already settled.
void TBackgroundListing::Finished(const QString& folder, const TFolderId& id, std::optional<TPackedEntries> entries) {
    TReading done = readings_.take(folder);
    if (done.again)
        Start(folder, std::move(done.afterNext));
    if (listed_)
        listed_(folder, id, std::move(entries));
    for (auto& waiting : done.afterThis)
        waiting();
}

}  // namespace korvanix
