#include "ui/common/WindowPlacement.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace korvanix {

namespace {

bool Framed(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

// The window's size with its frame. Before the window system has framed it,
// the frame of another framed window of the program stands in for its own.
QSize OuterSize(const QWidget& window) {
    if (Framed(window))
        return window.frameGeometry().size();
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && Framed(*other))
            return window.size() + other->frameGeometry().size() - other->size();
    return window.size();
}

QSize Grown(QSize size, const QMargins& margins) {
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The frame the window system has put around a shown window, when the
// widget's own copy is stale: a manager may frame a window where it stands,
// growing the frame outwards, and that sends the window no event.
std::optional<QMargins> UntoldFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !handle->isVisible())
        return std::nullopt;
    const QMargins margins = handle->frameMargins();
    if (Grown(window.size(), margins) == window.frameGeometry().size())
        return std::nullopt;
    return margins;
}

// For how long after showing, and how often, the frame is looked at. Once
// the window has been framed, and placed by that frame, for this many looks
// in a row, looking stops: an idle window wakes for nothing.
constexpr int kFrameWatchTicks = 400;
constexpr int kFrameWatchIntervalMs = 50;
constexpr int kSettledTicks = 10;

// Lives as a child of the window; goes once the user takes over.
class FrameCentring : public QObject {
public:
    FrameCentring(QWidget& window, std::function<QRect()> area)
        : QObject(&window), window_(window), area_(std::move(area)) {
        window_.installEventFilter(this);
        watch_.setInterval(kFrameWatchIntervalMs);
        connect(&watch_, &QTimer::timeout, this, [this] {
            CentreIfFrameChanged();
            settledTicks_ = Settled() ? settledTicks_ + 1 : 0;
            if (++ticks_ >= kFrameWatchTicks || settledTicks_ >= kSettledTicks)
                watch_.stop();
        });
        Centre();
        Watch();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::KeyPress:
                deleteLater();  // the user may move the window from now on
                break;
            case QEvent::Show:
                Watch();
                [[fallthrough]];
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Expose:
            case QEvent::WindowActivate:
                CentreIfFrameChanged();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void Watch() {
        ticks_ = 0;
        settledTicks_ = 0;
        watch_.start();
    }

    // Framed by the window system, which has told the frame, and placed by it.
    bool Settled() const {
        return Framed(window_) && !UntoldFrame(window_) && window_.frameGeometry().size() == placedSize_;
    }

    void CentreIfFrameChanged() {
        if (const std::optional<QMargins> untold = UntoldFrame(window_)) {
            if (Grown(window_.size(), *untold) != placedSize_)
                CentreInUntoldFrame(*untold);
        } else if (window_.frameGeometry().size() != placedSize_) {
            Centre();
        }
    }

    void Centre() {
        window_.move(CentredPosition(area_(), OuterSize(window_)));
        placedSize_ = window_.frameGeometry().size();
    }

    // The widget moves its client area by the frame it knows, so the client
    // area is placed where the frame the window system has calls for.
    void CentreInUntoldFrame(const QMargins& frame) {
        const QPoint outer = CentredPosition(area_(), Grown(window_.size(), frame));
        const QPoint client = outer + QPoint(frame.left(), frame.top());
        window_.move(client - (window_.geometry().topLeft() - window_.pos()));
        placedSize_ = Grown(window_.size(), frame);
    }

    QWidget& window_;
    std::function<QRect()> area_;
    QSize placedSize_;
    QTimer watch_;
    int ticks_ = 0;
    int settledTicks_ = 0;
};

}  // namespace

QPoint CentredPosition(const QRect& desktop, QSize window) {
    const int left = desktop.left() + desktop.width() / 2 - window.width() / 2;
    const int top = desktop.top() + desktop.height() / 2 - window.height() / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}

void CentreByFrame(QWidget& window, std::function<QRect()> area) {
    new FrameCentring(window, std::move(area));
}

}  // namespace korvanix
