// What a replaced file keeps: its owner, permissions, extended attributes and
// access control list.
#pragma once

#include <sys/stat.h>
#include <string>

namespace korvanix {

// Gives the file open on descriptor the owner and group of the file at
// source (as far as the process may), its extended attributes (the access
// control list among them) and its permission bits.
void CarryOverMetadata(const std::string& source, const struct stat& sourceStatus, int descriptor);

}  // namespace korvanix
