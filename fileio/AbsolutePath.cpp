#include "fileio/AbsolutePath.h"

#include <unistd.h>
#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

namespace korvanix {

namespace {

// An absolute path with "." and ".." folded and runs of slashes made one,
// as the standard library's lexically normal form has it: a ".." takes
// away the name before it and is dropped at the root, and a path whose last
// part is ".", ".." or a slash ends in a slash, unless only the root is left.
std::string Folded(std::string_view path) {
    std::vector<std::string_view> names;
    bool slashAtEnd = false;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part == ".." && !names.empty())
            names.pop_back();
        slashAtEnd = part.empty() || part == "." || part == "..";
        if (!slashAtEnd)
            names.push_back(part);
    }
    std::string folded;
    for (const std::string_view name : names)
        folded.append("/").append(name);
    if (folded.empty() || slashAtEnd)
        folded += '/';
    return folded;
}

}  // namespace

std::string AbsolutePath(const std::string& path) {
    // A root alone keeps its slashes, however many.
    if (path.find_first_not_of('/') == std::string::npos)
        return path;
    if (path.front() == '/')
        return Folded(path);
    char folder[PATH_MAX];
    if (!::getcwd(folder, sizeof folder))
        return path;
    return Folded(std::string(folder) + "/" + path);
}

}  // namespace korvanix
