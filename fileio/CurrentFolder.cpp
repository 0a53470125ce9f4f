#include "fileio/CurrentFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace korvanix {

CurrentFolderChange::CurrentFolderChange(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> previous(::getcwd(nullptr, 0), &std::free);
    if (previous == nullptr)
        return;
    previous_ = previous.get();
    changed_ = ::chdir(folder.c_str()) == 0;
}

// A folder that went meanwhile leaves the process where it was sent.
CurrentFolderChange::~CurrentFolderChange() {
    if (changed_ && ::chdir(previous_.c_str()) != 0)
        changed_ = false;
}

}  // namespace korvanix
