/*
 * Joins and splits paths purely as text, without asking the file system.
 */
#include "fileio/EntryPaths.h"

namespace korvanix {

std::string JoinEntryPath(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

std::string EntryNameOfPath(const std::string& path) {
    std::string trimmed = path;
    // Trailing slashes go first, so "/a/b/" gives "b". Stopping at one character keeps "/", whose
    // empty last part then falls back to the trimmed path.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    return name.empty() ? trimmed : name;
}

}  // namespace korvanix
