// Probes the folders among a listing's entries, each on its own, away from
// the window thread: whether each holds a visible entry (its expand button)
// and what identifies it. A probe that stalls holds up only its own worker;
// the others go on. Results go back to the thread of the context object in
// bursts, each to whatever asked for it, unless that has gone meanwhile.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "ui/tree/ShellDirectory.h"

class QObject;

namespace korvanix {

// Workers probing at once at most; more wait for one of them. A probe that
// never returns keeps its worker for good.
inline constexpr std::size_t kMaxProbeWorkers = 16;

class TEntryProbes {
public:
    // What a probe is for: it is dropped when the ticket has gone.
    using TTicket = std::weak_ptr<void>;
    // Runs on the context's thread for each probe whose ticket is still held.
    using TProbed = std::function<void(const std::shared_ptr<void>& ticket, const TFolderProbe& probe)>;
    // Probes one folder on a worker; ProbeFolderApart unless set otherwise.
    using TProber = std::function<TFolderProbe(const QString& folder)>;

    TEntryProbes(QObject* context, TProbed probed);
    ~TEntryProbes();
    TEntryProbes(const TEntryProbes&) = delete;
    TEntryProbes& operator=(const TEntryProbes&) = delete;

    void Probe(const QString& folder, TTicket ticket);
    // Probes asked for from now on use this prober.
    void SetProber(TProber prober);

    struct TShared;

private:
    std::shared_ptr<TShared> shared_;
};

}  // namespace korvanix
