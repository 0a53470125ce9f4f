#include "WindowPlacement.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QWidget>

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

// Lives as a child of the window; goes once the user takes over.
class FrameCentring : public QObject {
public:
    FrameCentring(QWidget& window, std::function<QRect()> area)
        : QObject(&window), window_(window), area_(std::move(area)) {
        window_.installEventFilter(this);
        Centre();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::NonClientAreaMouseButtonPress:
            case QEvent::KeyPress:
                deleteLater();  // the user may move the window from now on
                break;
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Expose:
            case QEvent::WindowActivate:
                if (window_.frameGeometry().size() != placedSize_)
                    Centre();
                break;
            default:
                break;
        }
        return false;
    }

private:
    void Centre() {
        window_.move(CentredPosition(area_(), OuterSize(window_)));
        placedSize_ = window_.frameGeometry().size();
    }

    QWidget& window_;
    std::function<QRect()> area_;
    QSize placedSize_;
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
