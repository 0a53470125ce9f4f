// What the packaging tests share: running a command, a temporary folder, and
// the files an installation of Korvanix holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvanix::test {

// The text in single quotes for the shell.
std::string Quoted(const std::string& text);

struct CommandResult {
    int status = -1;     // exit status; -1 when the command did not exit normally
    std::string output;  // standard output and standard error together
};

CommandResult RunCommand(const std::string& command);

// A fresh folder under the system's temporary folder, removed with its content.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

inline constexpr int kIconSizes[] = {256, 128, 64, 48, 32, 24, 16};

// Every file an installation holds, relative to its prefix.
std::vector<std::string> InstalledFiles();

}  // namespace korvanix::test
