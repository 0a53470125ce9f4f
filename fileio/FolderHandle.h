// A folder reached by a descriptor instead of by name, and the current
// folder's name as bytes.
#pragma once

#include <string>

#include "fileio/FileDescriptor.h"

namespace korvanix {

// A descriptor that stands for the folder at path (opened only to name it,
// no listing or reading); closed on failure, errno set.
FileDescriptor OpenFolderHandle(const std::string& path);

// The name by which this process reaches what the descriptor stands for,
// whatever the bytes of its own name: "/proc/self/fd/N".
std::string DescriptorPath(const FileDescriptor& descriptor);

// The current folder's absolute name, exactly as its bytes are; empty when
// the system cannot tell it (a folder removed meanwhile).
std::string CurrentFolderPath();

}  // namespace korvanix
