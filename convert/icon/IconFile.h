// The Windows icon file (.ico) holding the one image of a TIcon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/icon/Icon.h"

namespace korvanix {

// The file's bytes (at most 16958 of them, for 64 x 64 at 32 bits), built
// afresh on each call: an icon never changes, so the same icon always gives
// the same bytes. Raises EInvalidGraphic "Icon image is not valid" for an
// empty icon.
std::vector<std::uint8_t> EncodeIconFile(const TIcon& icon);

// Writes the icon file to path, replacing any file of that name. All bytes are
// built first; the target is replaced only once they are all on disk.
void SaveIconFile(const TIcon& icon, const std::string& path);

}  // namespace korvanix
