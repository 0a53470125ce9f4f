#include "app/Application.h"

#include <exception>

#include <QSettings>
#include <QStringList>

#include "app/CommandLineBitmap.h"
#include "app/ReportFailure.h"
#include "app/X11WindowClass.h"
#include "ui/common/FailureMessage.h"

namespace korvanix {

namespace {

// The program keeps no settings, and Qt keeps none for it either (the save
// dialog's history and last folder): settings files would lie inside
// /dev/null, where nothing can be read or written.
void KeepNoSettings() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    KeepNoSettings();
    // Qt has taken its own options out of argv by now; the name's exact
    // bytes are kept, as Qt's decoded arguments would lose some.
    if (argc > 1)
        firstArgument_ = BitmapPathOfArgument(QByteArray(argv[1]));
    // The title is the application name, not the display name: on Linux the
    // display name would be appended to every other window's title
    // ("Error — Korvanix 1.0"), while the name only stands in where none is set.
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    // The desktop entry's name: under Wayland the window's application id,
    // which finds the entry's name and icon for the window's decorations; under
    // X11 the windows' class, which docks match to the entry.
    setDesktopFileName(QStringLiteral("org.example.korvanix"));
    UseX11WindowClass(*this, desktopFileName());
    setQuitOnLastWindowClosed(true);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportFailure(FailureMessage(std::current_exception()));
    }
    return false;
}

QString Application::FirstArgument() {
    return firstArgument_;
}

}  // namespace korvanix
