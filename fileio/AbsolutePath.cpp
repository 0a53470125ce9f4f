#include "fileio/AbsolutePath.h"

#include <filesystem>
#include <system_error>

namespace korvanix {

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path;
    return absolute.lexically_normal().string();
}

}  // namespace korvanix
