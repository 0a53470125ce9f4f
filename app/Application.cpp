#include "Application.h"

#include <exception>

#include <QStringList>

#include "FailureMessage.h"
#include "ReportFailure.h"

namespace korvanix {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The title is the application name, not the display name: on Linux the
    // display name would be appended to every other window's title
    // ("Error — Korvanix 1.0"), while the name only stands in where none is set.
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    setQuitOnLastWindowClosed(true);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportFailure(FailureMessage(std::current_exception()));
    }
    return false;
}

QString Application::FirstArgument()
{
    return QCoreApplication::arguments().value(1);
}

}  // namespace korvanix
