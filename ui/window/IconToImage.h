// A TIcon as a Qt image: the colour image where the mask is 0, fully
// transparent where it is 1.
#pragma once

#include <QImage>

#include "convert/icon/Icon.h"

namespace korvanix {

// A null image for an empty icon.
QImage IconToImage(const TIcon& icon);

}  // namespace korvanix
