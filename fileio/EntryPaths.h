// Paths as bytes: joining a folder and an entry name, and an entry's name.
#pragma once

#include <string>

namespace korvanix {

// Joins a folder path and an entry name without doubling the slash of "/".
std::string JoinEntryPath(const std::string& folder, const std::string& name);

// The last component of a path: "b.bmp" for "/a/b.bmp", "/" for "/".
std::string EntryNameOfPath(const std::string& path);

}  // namespace korvanix
