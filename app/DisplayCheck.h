// Starting without a display: the program says so in one line on standard
// error and exits with 1, instead of the toolkit aborting.
#pragma once

#include <QtGlobal>

namespace korvanix {

// Whether a display can be tried at all: a platform is chosen (QT_QPA_PLATFORM
// or the -platform option), or DISPLAY or WAYLAND_DISPLAY is set.
bool DisplayAvailable(int argc, char** argv);

// Held while the application object is made. Should the toolkit fail to open
// the display it names (for example a DISPLAY with no server behind it), one
// line is written on standard error and the process exits with 1. The
// toolkit's other messages during that time are passed on afterwards.
class DisplayStartGuard {
public:
    DisplayStartGuard();
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace korvanix
