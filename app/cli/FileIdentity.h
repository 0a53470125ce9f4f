// A file however it is named: its device and inode, links followed, and
// what shows it through another view of its folder.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileio/SameFile.h"

namespace korvanix::cli {

struct FileIdentity {
    dev_t device;
    ino_t inode;
    // What a second view of the folder shows alike under another identity.
    FileLook look;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& file) const {
        return std::hash<ino_t>()(file.inode) ^ (std::hash<dev_t>()(file.device) * 0x9E3779B97F4A7C15ull);
    }
};

// The identity of the file at path; none when there is no file to stat.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// How many different files the paths name; a path without a file counts once
// for each time it is given.
std::size_t CountDistinctFiles(const std::vector<std::string>& paths);

}  // namespace korvanix::cli
