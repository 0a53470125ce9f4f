#include "HintTimer.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QToolTip>

namespace korvanix {

HintTimer::HintTimer(QWidget* window) : QObject(window), window_(window) {
    pause_.setSingleShot(true);
    pause_.setInterval(kHintPauseMs);
    connect(&pause_, &QTimer::timeout, this, &HintTimer::ShowHint);
    qApp->installEventFilter(this);
}

bool HintTimer::InWindow(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget != nullptr && widget->window() == window_;
}

QWidget* HintTimer::HintedWidgetFor(QWidget* widget) const {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty()) return w;
        if (w == window_) break;
    }
    return nullptr;
}

bool HintTimer::eventFilter(QObject* watched, QEvent* event) {
    if (!InWindow(watched)) return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        return true;  // hints of this window are shown here, with their own timing
    case QEvent::Enter:
    case QEvent::MouseMove:
        PointerOver(static_cast<QWidget*>(watched));
        break;
    case QEvent::Leave:
        if (watched == window_) Cancel();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::WindowDeactivate:
        pause_.stop();
        QToolTip::hideText();
        break;
    default:
        break;
    }
    return false;
}

void HintTimer::PointerOver(QWidget* widget) {
    QWidget* hinted = HintedWidgetFor(widget);
    if (hinted == current_) return;
    const bool hintShowing = QToolTip::isVisible();
    current_ = hinted;
    pause_.stop();
    if (hinted == nullptr) {
        QToolTip::hideText();
    } else if (hintShowing) {
        ShowHint();
    } else {
        pause_.start();
    }
}

void HintTimer::Cancel() {
    current_ = nullptr;
    pause_.stop();
    QToolTip::hideText();
}

void HintTimer::ShowHint() {
    if (current_ == nullptr) return;
    QToolTip::showText(QCursor::pos(), current_->toolTip(), current_, QRect(), kHintHidePauseMs);
}

}  // namespace korvanix
