#include "ui/tree/ShellEntryProbes.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <QMetaObject>
#include <QObject>

#include "ui/tree/ShellReaderProcess.h"

namespace korvanix {

namespace {

struct TJob {
    QString folder;
    TEntryProbes::TTicket ticket;
    TEntryProbes::TProber prober;
};

struct TResult {
    TEntryProbes::TTicket ticket;
    TFolderProbe probe;
};

}  // namespace

// What the workers share with the owner; the context is cleared under the
// lock when the owner goes, and results that come later are dropped.
struct TEntryProbes::TShared {
    std::mutex mutex;
    std::condition_variable jobAdded;
    QObject* context = nullptr;
    TProbed probed;
    TProber prober = ProbeFolderApart;
    std::deque<TJob> jobs;
    std::vector<TResult> results;
    std::size_t workers = 0;
    std::size_t idle = 0;

    // Runs on the context's thread: hands over every result that has come.
    void HandOver() {
        std::vector<TResult> taken;
        TProbed deliver;
        {
            std::lock_guard lock(mutex);
            if (context == nullptr)
                return;
            taken.swap(results);
            deliver = probed;
        }
        for (const TResult& result : taken)
            if (const std::shared_ptr<void> ticket = result.ticket.lock())
                deliver(ticket, result.probe);
    }

    // The first result of a burst asks for one handover; the rest join it.
    void Done(TResult result, const std::shared_ptr<TShared>& self) {
        std::lock_guard lock(mutex);
        if (context == nullptr)
            return;
        results.push_back(std::move(result));
        if (results.size() == 1)
            QMetaObject::invokeMethod(
                context, [self] { self->HandOver(); }, Qt::QueuedConnection);
    }

    // Idle workers wait without a time-out: an idle tree wakes no thread.
    static void Work(const std::shared_ptr<TShared>& self) {
        std::unique_lock lock(self->mutex);
        for (;;) {
            ++self->idle;
            self->jobAdded.wait(lock, [&] { return !self->jobs.empty() || self->context == nullptr; });
            --self->idle;
            if (self->context == nullptr) {
                --self->workers;
                return;
            }
            TJob job = std::move(self->jobs.front());
            self->jobs.pop_front();
            if (job.ticket.expired())
                continue;  // asked for by a node that has gone
            lock.unlock();
            const TFolderProbe probe = job.prober(job.folder);
            self->Done({std::move(job.ticket), probe}, self);
            lock.lock();
        }
    }
};

TEntryProbes::TEntryProbes(QObject* context, TProbed probed) : shared_(std::make_shared<TShared>()) {
    shared_->context = context;
    shared_->probed = std::move(probed);
}

TEntryProbes::~TEntryProbes() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->context = nullptr;
        shared_->jobs.clear();
    }
    shared_->jobAdded.notify_all();
}

void TEntryProbes::SetProber(TProber prober) {
    std::lock_guard lock(shared_->mutex);
    shared_->prober = std::move(prober);
}

void TEntryProbes::Probe(const QString& folder, TTicket ticket) {
    std::unique_lock lock(shared_->mutex);
    shared_->jobs.push_back({folder, std::move(ticket), shared_->prober});
    if (shared_->idle >= shared_->jobs.size() || shared_->workers >= kMaxProbeWorkers) {
        lock.unlock();
        shared_->jobAdded.notify_one();
        return;
    }
    ++shared_->workers;
    lock.unlock();
    try {
        std::thread([shared = shared_] { TShared::Work(shared); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the probe waits for a worker there is; with
        // none at all, the folders keep their expand buttons unprobed.
        std::lock_guard relock(shared_->mutex);
        --shared_->workers;
    }
}

}  // namespace korvanix
