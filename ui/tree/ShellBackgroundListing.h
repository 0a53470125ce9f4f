// Reads folders of the file tree away from the window thread. Each reading
// runs on a worker thread of its own and hands the entries back to the thread
// of the context object. A folder asked for again while it is being read is
// read once more after that reading, however often it was asked for, so a
// burst of changes costs at most two readings. A reading that hangs (a
// stalled network file system) holds up only its own worker: the owner never
// waits for one, and a result that arrives after the owner has gone is
// dropped, with whatever was to follow it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellPackedEntries.h"

class QObject;

namespace korvanix {

class TBackgroundListing {
public:
    // id: what the path named when it was read, so that the reading reaches
    // every node showing that folder. entries: the folder's visible entries
    // (ReadNodeEntries), folders first in natural order (the desktop's in
    // their own); none when it cannot be read.
    using TListed =
        std::function<void(const QString& folder, const TFolderId& id, std::optional<TPackedEntries> entries)>;
    // Reads one folder on a worker thread; ReadNodeEntries unless set
    // otherwise.
    using TReader = std::function<std::optional<TPackedEntries>(const QString& folder)>;

    // listed runs on the thread of context, which must own the listing.
    TBackgroundListing(QObject* context, TListed listed);
    ~TBackgroundListing();
    TBackgroundListing(const TBackgroundListing&) = delete;
    TBackgroundListing& operator=(const TBackgroundListing&) = delete;

    // Reads the folder, or once more after the reading under way. `applied`
    // runs on the context's thread right after `listed` has been handed a
    // reading that started after this request, so it sees the folder as it
    // is now; at once when no worker thread can be had.
    void Request(const QString& folder, std::function<void()> applied = {});
    // Readings started from now on use this reader.
    void SetReader(TReader reader) { reader_ = std::move(reader); }
    // Whether a reading of the folder is under way or due.
    bool IsReading(const QString& folder) const { return readings_.contains(folder); }

    struct TShared;

private:
    using TAfter = std::vector<std::function<void()>>;
    // A folder under way: whether to read it again afterwards, and what waits
    // for this reading and for the next one.
    struct TReading {
        bool again = false;
        TAfter afterThis;
        TAfter afterNext;
    };
    void Start(const QString& folder, TAfter after);
    void Finished(const QString& folder, const TFolderId& id, std::optional<TPackedEntries> entries);

    std::shared_ptr<TShared> shared_;
    TListed listed_;
    TReader reader_;
    QHash<QString, TReading> readings_;
};

}  // namespace korvanix
