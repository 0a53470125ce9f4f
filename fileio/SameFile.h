// Whether two names of different device or inode are one file all the same.
#pragma once

#include <string>

namespace korvanix {

// Through a second view of a folder (a bind-style FUSE mount) a file shows
// another device and inode, but its size and times as they are. Given two
// paths whose size and modification and change times agree to the
// nanosecond, tells whether they are one file: both regular files whose
// first bytes read alike, and whose inode generations, where the file
// system tells both, agree. False when either cannot be read.
bool SeenAsOneFile(const std::string& a, const std::string& b);

}  // namespace korvanix
