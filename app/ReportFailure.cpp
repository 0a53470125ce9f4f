#include "ReportFailure.h"

#include <new>

#include <QApplication>
#include <QWidget>

#include "ErrorBox.h"
#include "Errors.h"

namespace korvanix {

namespace {

// What the platform's cancel mode does: a drag or a pressed control lets go,
// an open menu closes, before the box takes the input.
void CancelMode()
{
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

QString MessageOf(const std::exception& failure)
{
    if (dynamic_cast<const std::bad_alloc*>(&failure))
        return QString::fromUtf8(messages::kOutOfMemory);
    return QString::fromUtf8(failure.what());
}

QString ShownText(const QString& message)
{
    return QString::fromStdString(WithFullStop(message.toStdString()));
}

}  // namespace

void ReportFailure(const std::exception& failure)
{
    ReportFailure(MessageOf(failure));
}

void ReportFailure(const QString& message)
{
    CancelMode();
    ErrorBox::ShowModal(QGuiApplication::applicationDisplayName(), ShownText(message));
}

}  // namespace korvanix
