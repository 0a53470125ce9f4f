/*
 * Follows the pointer through an application-wide event filter and shows one window's hints. Enter
 * and move events choose a widget and text; these are remembered in current_ and currentText_, so
 * further moves over the same hint do not restart the pause. A press or a deactivated window hides
 * the hint but keeps that memory, so it stays away until the pointer reaches a different one.
 * Leaving the window forgets it.
 */
#include "ui/window/HintTimer.h"

#include <QAbstractItemView>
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
        if (!w->toolTip().isEmpty())
            return w;
        // The window's own hint has been tried by now; parents beyond it are not asked.
        if (w == window_)
            break;
    }
    return nullptr;
}

bool HintTimer::eventFilter(QObject* watched, QEvent* event) {
    if (!InWindow(watched))
        return false;
    switch (event->type()) {
        case QEvent::ToolTip:
            return true;  // hints of this window are shown here, with their own timing
        case QEvent::Enter:
        case QEvent::MouseMove:
            // The cast holds because InWindow has already found the object to be a widget.
            PointerOver(static_cast<QWidget*>(watched));
            break;
        case QEvent::Leave:
            // Leaving a child widget is not enough, as the pointer may only have crossed to its
            // neighbour.
            if (watched == window_)
                Cancel();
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

// Over a list or tree, the hint of the item under the pointer where it has
// one, else the control's own.
QString HintTimer::HintAt(QWidget* hinted, const QPoint& global) const {
    if (hinted == nullptr)
        return QString();
    if (auto* view = qobject_cast<QAbstractItemView*>(hinted)) {
        // indexAt expects viewport coordinates. Over empty space the index is invalid and its text
        // empty, so the control's own hint is used.
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(global));
        const QString itemHint = index.data(Qt::ToolTipRole).toString();
        if (!itemHint.isEmpty())
            return itemHint;
    }
    return hinted->toolTip();
}

void HintTimer::PointerOver(QWidget* widget) {
    QWidget* hinted = HintedWidgetFor(widget);
    const QString text = HintAt(hinted, QCursor::pos());
    // The text is compared too, since two items of one list share the same widget.
    if (hinted == current_ && text == currentText_)
        return;
    const bool hintShowing = QToolTip::isVisible();
    current_ = hinted;
    currentText_ = text;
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
    currentText_.clear();
    pause_.stop();
    QToolTip::hideText();
}

void HintTimer::ShowHint() {
    // current_ is a QPointer, so it also turns null when the widget is destroyed during the pause.
    if (current_ == nullptr)
        return;
    currentText_ = HintAt(current_, QCursor::pos());
    QToolTip::showText(QCursor::pos(), currentText_, current_, QRect(), kHintHidePauseMs);
}

}  // namespace korvanix
