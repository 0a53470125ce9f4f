#include "app/cli/BatchConversion.h"

#include <sys/resource.h>
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

#include "app/cli/FailureLine.h"
#include "app/cli/InterruptCleanup.h"
#include "app/cli/NameQuoting.h"
#include "convert/icon/IconFile.h"
#include "convert/icon/SampledConversion.h"
#include "failure/DescribeFailure.h"
#include "failure/Failure.h"
#include "fileio/FileFailures.h"
#include "fileio/FileReplace.h"

namespace korvanix::cli {

namespace {

// Icons a thread writes before it puts them in place with one sync; each
// holds a descriptor open until then.
constexpr std::size_t kMostInGroup = 256;

// Raises the process's descriptor limit to its ceiling, and returns how many
// icons each of jobs threads may hold open, leaving room for the rest.
std::size_t GroupSize(std::size_t jobs) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    const std::size_t spare = 64;
    const std::size_t open = limit.rlim_cur == RLIM_INFINITY ? kMostInGroup * jobs : std::size_t(limit.rlim_cur);
    return std::clamp<std::size_t>(open > spare ? (open - spare) / jobs : 1, 1, kMostInGroup);
}

TIcon IconOf(const std::string& bitmap, int size) {
    return CreateIconFromBitmapFile(bitmap, size, size);
}

// One thread's part of a batch: the conversions it takes in turn and the
// icons it has written but not yet put in place.
class Worker {
public:
    Worker(const std::vector<Conversion>& conversions, std::atomic<std::size_t>& next, int size, bool verbose,
           std::size_t groupSize)
        : conversions_(conversions), next_(next), size_(size), verbose_(verbose), groupSize_(groupSize) {}

    void Run() {
        for (std::size_t i = next_++; i < conversions_.size(); i = next_++)
            Convert(conversions_[i]);
        PutGroupInPlace();
    }

    std::size_t Failures() const { return failures_; }

private:
    void Convert(const Conversion& conversion) {
        if (!conversion.refusal.empty()) {
            ReportRefusal(conversion);
            ++failures_;
            return;
        }
        try {
            const TIcon icon = IconOf(conversion.bitmap, size_);
            const std::vector<std::uint8_t>& bytes = EncodeIconFile(icon);
            StagedFile file = StageFile(conversion.icon, bytes.data(), bytes.size());
            if (!file.Pending())
                return;
            group_.push_back(std::move(file));
            owners_.push_back(&conversion);
        } catch (...) {
            Fail(conversion, std::current_exception());
        }
        if (group_.size() >= groupSize_)
            PutGroupInPlace();
    }

    void PutGroupInPlace() {
        if (group_.empty())
            return;
        SignalForTestsAfterTemporaries();
        SyncStagedFiles(group_);
        for (std::size_t i = 0; i < group_.size(); ++i) {
            try {
                group_[i].PutInPlace();
            } catch (...) {
                Fail(*owners_[i], std::current_exception());
            }
        }
        SyncFoldersOf(group_);
        group_.clear();
        owners_.clear();
    }

    void Fail(const Conversion& conversion, const std::exception_ptr& failure) {
        ++failures_;
        ReportFailure(conversion, failure, verbose_);
    }

    const std::vector<Conversion>& conversions_;
    std::atomic<std::size_t>& next_;
    const int size_;
    const bool verbose_;
    const std::size_t groupSize_;
    std::vector<StagedFile> group_;
    std::vector<const Conversion*> owners_;
    std::size_t failures_ = 0;
};

}  // namespace

std::size_t ConvertAll(const std::vector<Conversion>& conversions, int size, unsigned jobs, bool verbose) {
    std::atomic<std::size_t> next{0};
    const std::size_t wanted = std::max<std::size_t>(1, std::min<std::size_t>(jobs, conversions.size()));
    // A lone thread readies the removal of the temporaries in flight only
    // when it first names one; several are made with the signals blocked.
    if (wanted == 1)
        RemoveTemporariesOnInterruptOnceNamed();
    else
        RemoveTemporariesOnInterrupt();
    std::vector<Worker> workers;
    workers.reserve(wanted);
    const std::size_t groupSize = GroupSize(wanted);
    for (std::size_t i = 0; i < wanted; ++i)
        workers.emplace_back(conversions, next, size, verbose, groupSize);
    std::vector<std::thread> threads;
    try {
        for (std::size_t i = 1; i < wanted; ++i)
            threads.emplace_back(&Worker::Run, &workers[i]);
    } catch (const std::system_error&) {
        // The system makes no more threads: the ones made do the work.
    }
    workers[0].Run();
    std::size_t failures = workers[0].Failures();
    for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i].join();
        failures += workers[i + 1].Failures();
    }
    return failures;
}

}  // namespace korvanix::cli
