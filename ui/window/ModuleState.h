// The main window module's state: which bitmap was picked, whether a bitmap
// is loaded, whether an icon may be saved, and the icon size wanted.
#pragma once

#include <QString>

namespace korvanix {

struct ModuleState {
    QString SourcePath;  // last path chosen in the file tree
    int BitmapLoaded = 0;
    int IconReady = 0;
    int IconWidth = 32;
    int IconHeight = 32;
};

// The program's one instance; it outlives the main window.
ModuleState& Unit1State();

}  // namespace korvanix
