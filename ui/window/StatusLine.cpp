#include "ui/window/StatusLine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace korvanix {

namespace {

// Named by its text. A notification: screen readers speak one when it shows,
// where they pass over a label's change of name.
class AccessibleStatusLine : public QAccessibleWidget {
public:
    explicit AccessibleStatusLine(StatusLine* line) : QAccessibleWidget(line, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const StatusLine*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* StatusLineAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(StatusLine::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleStatusLine(static_cast<StatusLine*>(object));
    return nullptr;
}

}  // namespace

StatusLine::StatusLine(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool installed = (QAccessible::installFactory(StatusLineAccessible), true);
    Q_UNUSED(installed);
    setTextFormat(Qt::PlainText);  // paths are shown as they are
}

// Announced even when the text stays the same: the command ran again.
void StatusLine::SetText(const QString& text) {
    setText(text);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace korvanix
