#include "app/ReportFailure.h"

#include <QApplication>
#include <QWidget>

#include "app/ErrorBox.h"
#include "failure/DescribeFailure.h"
#include "failure/Failure.h"
#include "ui/common/FailureMessage.h"

namespace korvanix {

namespace {

// What the platform's cancel mode does: a drag or a pressed control lets go,
// an open menu closes, before the box takes the input.
void CancelMode() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // A popup that refuses to close must not keep us here.
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
}

QString ShownText(const QString& message) {
    return QString::fromStdString(WithFullStop(message.toStdString()));
}

}  // namespace

void ReportFailure(const std::exception_ptr& failure) {
    ReportFailure(FailureMessage(failure));
}

void ReportFailure(const QString& message) {
    CancelMode();
    ErrorBox::ShowModal(QGuiApplication::applicationDisplayName(), ShownText(message));
}

}  // namespace korvanix
