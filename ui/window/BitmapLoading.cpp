#include "ui/window/BitmapLoading.h"

#include <mutex>
#include <thread>
#include <utility>

#include "convert/icon/IconSizes.h"

namespace korvanix {

// What the readers and the window thread share: where results go (none once
// the loading object is gone) and which read is the newest. Only the window
// thread changes them, under the lock; readers look under the lock.
struct BitmapLoading::Mailbox {
    std::mutex lock;
    QObject* receiver = nullptr;
    std::uint64_t newest = 0;

    bool Wants(std::uint64_t generation) const { return receiver != nullptr && newest == generation; }
};

BitmapLoading::BitmapLoading(QObject* receiver) : mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = receiver;
}

BitmapLoading::~BitmapLoading() {
    const std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->receiver = nullptr;
}

void BitmapLoading::Cancel() {
    const std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->newest = ++generation_;
    pending_ = false;
}

void BitmapLoading::Start(std::string path, DrawnSizeFor drawnSize, Finished finished) {
    Cancel();
    const std::uint64_t generation = generation_;
    std::thread reader([this, mailbox = mailbox_, generation, path = std::move(path), drawnSize = std::move(drawnSize),
                        finished = std::move(finished)]() mutable {
        SampledPicture picture;
        std::exception_ptr failure;
        try {
            picture = ReadSampledPictureFile(path, WindowIconSizes(), drawnSize);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(mailbox->lock);
        if (!mailbox->Wants(generation))
            return;
        // Posted under the lock, so the receiver (and this object, which
        // lives as long as it is set) cannot go meanwhile; the window thread
        // looks again, as a newer read may have started since.
        QMetaObject::invokeMethod(
            mailbox->receiver,
            [this, mailbox, generation, picture = std::move(picture), failure,
             finished = std::move(finished)]() mutable {
                if (!mailbox->Wants(generation))
                    return;
                pending_ = false;
                finished(std::move(picture), failure);
            },
            Qt::QueuedConnection);
    });
    reader.detach();
    pending_ = true;
}

}  // namespace korvanix
