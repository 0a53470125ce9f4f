// The desktop's trash (the freedesktop.org layout), for entries named by
// their bytes: an entry on the home trash's file system goes to the home
// trash, one elsewhere to its volume's own trash folder at the volume's top.
#pragma once

#include <string>

namespace korvanix {

// Moves the file or folder at the absolute path to the trash, with an
// information file that says where it came from and when. Raises EOSError
// with the system's error when a trash folder or the move is refused (a
// read-only file system, a missing entry), and EInvalidOperation
// (kNoTrashFolder) when its volume has no trash folder it may use.
void MoveToTrash(const std::string& path);

}  // namespace korvanix
