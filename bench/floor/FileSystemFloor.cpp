// The file system's own cost of a batch, as the floor a converter is
// measured against: for each name, create a temporary file in the output
// folder and write the given number of bytes to it; then one syncfs, a
// rename of each temporary onto the name with the extension ".ico", and one
// fsync of the folder.
//
//   bench-file-system-floor OUT_FOLDER BYTES NAME...
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "failure/Failure.h"
#include "fileio/FileDescriptor.h"
#include "fileio/ReadWrite.h"

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    using korvanix::FileDescriptor;
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER BYTES NAME...\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<char> bytes(std::strtoul(argv[2], nullptr, 10), 'x');
    std::vector<std::string> temporaries;
    for (int i = 3; i < argc; ++i) {
        temporaries.push_back(folder + "/.floor-" + std::to_string(i) + ".tmp");
        FileDescriptor file(::open(temporaries.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.IsOpen())
            Fail(temporaries.back());
        try {
            korvanix::WriteAll(file.Get(), bytes.data(), bytes.size());
            file.Close();
        } catch (const korvanix::Exception& failure) {
            errno = failure.Error();
            Fail(temporaries.back());
        }
    }
    const FileDescriptor folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderDescriptor.IsOpen() || ::syncfs(folderDescriptor.Get()) != 0)
        Fail(folder);
    for (int i = 3; i < argc; ++i) {
        std::string name = argv[i];
        name = name.substr(name.rfind('/') + 1);
        name = folder + "/" + name.substr(0, name.rfind('.')) + ".ico";
        if (::rename(temporaries[std::size_t(i - 3)].c_str(), name.c_str()) != 0)
            Fail(name);
    }
    if (::fsync(folderDescriptor.Get()) != 0)
        Fail(folder);
    return 0;
}
