/*
 * Runs shell commands and captures what they print, makes and removes a scratch folder, reads
 * files whole and lists the paths an installation must hold. Callers join pieces passed through
 * Quoted into one command line, hand it to RunCommand and judge the status and text that come
 * back. The functions share no state.
 */
#include "tests/packaging/PackagingHelpers.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace korvanix::test {

// Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads until the command closes its output, before pclose waits for it. Appending by count
    // keeps zero bytes in the output.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvanix-packaging-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in pattern. If it fails, path_ stays
    // empty and the destructor removes nothing.
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty())
        fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> InstalledFiles() {
    std::vector<std::string> files = {
        "bin/korvanix",
        "bin/korvanix-convert",
        "share/applications/org.example.korvanix.desktop",
        "share/metainfo/org.example.korvanix.metainfo.xml",
        "share/bash-completion/completions/korvanix",
        "share/bash-completion/completions/korvanix-convert",
        "share/man/man1/korvanix.1.gz",
        "share/man/man1/korvanix-convert.1.gz",
        "share/doc/korvanix/copyright",
        "share/doc/korvanix/changelog.Debian.gz",
        "share/icons/hicolor/scalable/apps/korvanix.svg",
    };
    for (int size : kIconSizes)
        files.push_back("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                        "/apps/korvanix.png");
    return files;
}

}  // namespace korvanix::test
