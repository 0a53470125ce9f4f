// A fresh folder for one test, removed with everything in it afterwards, and
// small helpers to fill it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace korvanix::test {

// Owns a uniquely named folder for one test, with helpers that write, read and look up files by
// path. If the folder cannot be made the path stays empty, so check IsValid first: otherwise name
// a would become /a. Copying is barred because two owners would remove the same folder.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvanix-fileio-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer.
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~TemporaryFolder() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool IsValid() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + '/' + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the content is written
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as empty.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline bool Exists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a dangling link exists.
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace korvanix::test
