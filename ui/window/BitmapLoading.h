// Reads a bitmap file for a picture view on a thread of its own, so that
// the window thread never waits on the file: a large, slow or stalled file
// holds only the reader. The result comes back to the window thread through
// the receiver's event loop. Only the newest read counts: starting another,
// or Cancel, leaves the earlier one's result unseen, and so does destroying
// this object (the reader then ends on its own, touching nothing of the
// window).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <QObject>

#include "convert/sampling/SampledPicture.h"

namespace korvanix {

class BitmapLoading {
public:
    // On the receiver's thread: the picture read, or the failure that ended
    // the read (the picture is then empty).
    using Finished = std::function<void(SampledPicture picture, std::exception_ptr failure)>;

    explicit BitmapLoading(QObject* receiver);
    ~BitmapLoading();
    BitmapLoading(const BitmapLoading&) = delete;
    BitmapLoading& operator=(const BitmapLoading&) = delete;

    // The file at path (its bytes), read for the window's icon sizes and a
    // drawing of drawnSize; an earlier read that has not finished is
    // cancelled. Raises std::system_error when no thread can be had.
    void Start(std::string path, DrawnSizeFor drawnSize, Finished finished);
    void Cancel();
    bool Pending() const { return pending_; }

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> mailbox_;
    std::uint64_t generation_ = 0;
    bool pending_ = false;
};

}  // namespace korvanix
