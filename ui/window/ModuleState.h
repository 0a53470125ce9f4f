// The main window module's state: which bitmap was picked, whether a bitmap
// is loaded, whether an icon may be saved, and the icon size wanted.
#pragma once

#include <QString>

namespace korvanix {

struct ModuleState {
    // Written by a tree pick before the load, so a failed load still shows
    // which file was picked; the command-line load leaves it alone.
    QString SourcePath;
    // Flags are integers holding 0 or 1, as the state tables state them.
    int BitmapLoaded = 0;
    int IconReady = 0;
    // Always equal; kept apart because the status line names the height
    // first and the conversion takes width and height.
    int IconWidth = 32;
    int IconHeight = 32;
};

// The program's one instance; it outlives the main window.
ModuleState& Unit1State();

}  // namespace korvanix
