/*
 * Supplies Qt with an accessibility interface for the error box through a factory function. The
 * interface keeps no copy of the message or title but reads them from the box whenever it is
 * asked.
 */
#include "app/AccessibleAlert.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/ErrorBox.h"

namespace korvanix {

namespace {

// The box as an alert: its name is the message, its description the title.
class AccessibleAlert : public QAccessibleWidget {
public:
    explicit AccessibleAlert(ErrorBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        const auto* box = static_cast<const ErrorBox*>(widget());
        switch (kind) {
            case QAccessible::Name:
                return box->Text();
            case QAccessible::Description:
                return box->windowTitle();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* AlertForErrorBox(const QString& className, QObject* object) {
    // Only the object's own class name is answered, not the base class names Qt tries after it;
    // null passes the request on.
    if (auto* box = qobject_cast<ErrorBox*>(object); box && className == QLatin1String(box->metaObject()->className()))
        return new AccessibleAlert(box);
    return nullptr;
}

}  // namespace

void InstallAccessibleAlert() {
    // The static's initialiser runs once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(AlertForErrorBox);
        return true;
    }();
    (void)installed;
}

}  // namespace korvanix
