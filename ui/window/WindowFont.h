// The font of the main window and all its controls: Tahoma at 8 points when
// installed, else the system's sans-serif face at 8 points.
#pragma once

#include <QFont>

namespace korvanix {

QFont WindowFont();

}  // namespace korvanix
