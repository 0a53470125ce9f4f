// Paths made absolute for the failures that name a file: the form the
// standard library's absolute and lexically normal paths give, from the
// current folder, for every spelling of the parts that fold.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "fileio/AbsolutePath.h"
#include "tests/fileio/TemporaryFolder.h"

namespace korvanix::test {
namespace {

std::string StandardForm(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

const char* const kPaths[] = {
    "",
    "/",
    "//",
    "///",
    ".",
    "..",
    "./",
    "../",
    "a",
    "a/",
    "a//",
    "a/.",
    "a/..",
    "a/./",
    "a/../",
    "a//b",
    "a/./b",
    "a/b/..",
    "a/b/../..",
    "a/b/../../..",
    "../a",
    "../../a/b",
    "./a/../b/./c/",
    "...",
    "a/...",
    ".a",
    "..a",
    "a..",
    "/.",
    "/..",
    "/../a",
    "//a",
    "///a//b",
    "/a/./..",
    "/a/b/../c/",
    "/a/b/./",
    "/a/b/.",
    "a b/c d",
    "caf\xE9/x",
};

TEST(AbsolutePath, IsTheStandardFormFromTheCurrentFolder) {
    TemporaryFolder dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // Inside the folder, and at the root, where a relative path adds no name before it.
    for (const std::string& folder : {dir / "x..y", dir / ".z", std::string("/")}) {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        for (const char* path : kPaths)
            EXPECT_EQ(AbsolutePath(path), StandardForm(path)) << "\"" << path << "\" in " << folder;
    }
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace korvanix::test
