// Copying a file, a link or a whole folder into a folder, never over an
// existing entry: a taken name gives way to "name (copy).ext", then
// "name (copy 2).ext", and so on.
#pragma once

#include <string>

namespace korvanix {

// A name for a copy of `name` that no entry of the folder has yet: the name
// itself when free, else with " (copy)" or " (copy N)" before its extension.
std::string FreeCopyName(const std::string& folder, const std::string& name);

// Copies a regular file, a link (as a link) or a whole folder into the folder
// under a free name. A folder's other entries are still copied after one
// fails, and what was copied stays; then the first failure is raised: an
// EOSError with the system's error (a missing source among them), or an
// EInvalidOperation for a pipe, device or socket (kNotCopiedKind) and for a
// folder copied into itself (kCopyIntoItself).
void CopyInto(const std::string& source, const std::string& folder);

}  // namespace korvanix
