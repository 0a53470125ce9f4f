// The application object: names the program and, as a last resort, hands a
// failure that escaped the handling of an event to ReportFailure, so the
// program goes on. The window's handlers catch their own failures; nothing
// is meant to reach this net.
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
    // the event counts as not handled, so nothing can end the event loop.
    bool notify(QObject* receiver, QEvent* event) override;

    // The first command-line argument left after the toolkit's options, with
    // its exact bytes (see FileNames.h); an empty argument counts as none.
    static QString FirstArgument();

private:
    static inline QString firstArgument_;
};

}  // namespace korvanix
