// The window's load of a bitmap into its source view, without the view: the
// picture read for the four icon sizes and for the view's drawing at scale 2
// (the picture fitted into 372 x 372 device pixels, keeping its proportions).
#pragma once

#include <filesystem>

#include "convert/sampling/SampledPicture.h"

namespace korvanix::bench {

SampledPicture ReadWindowPicture(const std::filesystem::path& file);

}  // namespace korvanix::bench
