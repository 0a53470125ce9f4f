// Whether two names of different device or inode are one file all the same.
#pragma once

#include <sys/stat.h>
#include <optional>
#include <string>
#include <tuple>

namespace korvanix {

// What a second view of a folder (a bind-style FUSE mount) shows of a file
// as it is, under another device and inode: its size and its modification
// and change times to the nanosecond.
using FileLook = std::tuple<long long, long long, long, long long, long>;

// The status of the file at path, links followed; none when there is
// nothing to look at.
std::optional<struct stat> StatusOf(const std::string& path);
// The look of the file at path, links followed; none when there is nothing
// to look at.
std::optional<FileLook> LookOf(const std::string& path);
// The look of a file of that status.
FileLook LookOf(const struct stat& status);

// Through a second view of a folder (a bind-style FUSE mount) a file shows
// another device and inode, but its size and times as they are. Given two
// paths whose size and modification and change times agree to the
// nanosecond, tells whether they are one file: both regular files whose
// first bytes read alike, and whose inode generations, where the file
// system tells both, agree. False when either cannot be read.
bool SeenAsOneFile(const std::string& a, const std::string& b);

}  // namespace korvanix
