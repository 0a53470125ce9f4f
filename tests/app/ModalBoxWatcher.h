// Watches for modal error boxes while a test runs: records each one's title
// and text, then does the test's action on it (by default closes it). A box
// still open two seconds after the action is closed and marked as stuck, so a
// box that ignores its keys fails the test instead of hanging it.
#pragma once

#include <functional>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include "app/ErrorBox.h"

namespace korvanix::test {

struct SeenBox {
    QString title;
    QString text;
};

class ModalBoxWatcher : public QObject {
public:
    using Action = std::function<void(korvanix::ErrorBox&)>;

    explicit ModalBoxWatcher(Action action = [](korvanix::ErrorBox& box) { box.reject(); })
        : action_(std::move(action)) {
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start(5);
    }

    const std::vector<SeenBox>& Seen() const { return seen_; }
    bool Stuck() const { return stuck_; }

    // Extra check run on each box before the action, e.g. the state of the
    // window that raised it.
    std::function<void()> onBox;

private:
    void Look() {
        auto* box = qobject_cast<korvanix::ErrorBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (box == current_) {
            if (sinceAction_.elapsed() > 2000) {
                stuck_ = true;
                box->reject();
            }
            return;
        }
        current_ = box;
        seen_.push_back({box->windowTitle(), box->Text()});
        if (onBox)
            onBox();
        sinceAction_.start();
        action_(*box);
    }

    Action action_;
    QTimer timer_;
    QPointer<korvanix::ErrorBox> current_;
    QElapsedTimer sinceAction_;
    std::vector<SeenBox> seen_;
    bool stuck_ = false;
};

}  // namespace korvanix::test
