// Renaming an entry so that it never replaces another one.
#pragma once

#include <string>

namespace korvanix {

// Renames from to to, within one file system. Raises EOSError: EEXIST when an
// entry of the new name exists, else the system's error. File systems that
// cannot refuse a replacement themselves get a name claimed first (a new
// empty folder or file in its place), which the rename then takes over.
void RenameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace korvanix
