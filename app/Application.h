// The application object: names the program and hands every failure that
// escapes the handling of an event to ReportFailure, so the program goes on.
#pragma once

#include <QApplication>

#include "Version.h"

namespace korvanix {

// The application title: the title of failure boxes and of the main window.
inline constexpr const char* kApplicationTitle = KORVANIX_PRODUCT_TITLE;
inline constexpr const char* kApplicationVersion = KORVANIX_VERSION_SHORT;

class Application : public QApplication {
    Q_OBJECT

public:
    // Takes the toolkit's own options out of argc/argv, then sets the title.
    Application(int& argc, char** argv);

    // Delivers one event; a failure that escapes its handler is reported and
    // the event counts as not handled. Every step of the event loop (input,
    // paint, show, timer, posted and queued calls, deferred deletes) is such a
    // delivery, so nothing that a handler raises can end the loop.
    bool notify(QObject* receiver, QEvent* event) override;

    // The first command-line argument left after the toolkit's options; an
    // empty argument counts as none.
    static QString FirstArgument();
};

}  // namespace korvanix
