// Hover hints of one window: a control's hint (its tool tip text) shows when
// the pointer has rested on it for 500 ms and hides after 2500 ms; moving
// from one hinted control to another while a hint shows shows the new hint at
// once. A widget without a hint of its own shows its nearest hinted
// ancestor's inside the window (the inner parts of a list or a combo box).
// Over an item of a list or tree that has a hint of its own (a node's full
// path), that hint shows instead, and moving to another item shows its own.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace korvanix {

inline constexpr int kHintPauseMs = 500;
inline constexpr int kHintHidePauseMs = 2500;

class HintTimer : public QObject {
    Q_OBJECT
public:
    // Watches the window's widgets through an application event filter.
    explicit HintTimer(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The widget whose hint shows over this one, or null.
    QWidget* HintedWidgetFor(QWidget* widget) const;
    QWidget* CurrentHinted() const { return current_; }
    // The hint shown for the hinted widget with the pointer at `global`.
    QString HintAt(QWidget* hinted, const QPoint& global) const;

private:
    bool InWindow(QObject* object) const;
    void PointerOver(QWidget* widget);
    void Cancel();
    void ShowHint();

    QWidget* window_;
    QPointer<QWidget> current_;
    QString currentText_;
    QTimer pause_;
};

}  // namespace korvanix
