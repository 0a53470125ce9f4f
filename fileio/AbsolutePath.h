// Paths made absolute, as the failures that name a file show them.
#pragma once

#include <string>

namespace korvanix {

// The path made absolute against the current directory, "." and ".." folded.
std::string AbsolutePath(const std::string& path);

}  // namespace korvanix
