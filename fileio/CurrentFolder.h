// The process's current folder, changed for a while and put back.
#pragma once

#include <string>

namespace korvanix {

// Makes folder the current folder for the object's life, then puts the
// previous one back. Changed() is false, and nothing was changed, when
// either folder cannot be had.
class CurrentFolderChange {
public:
    explicit CurrentFolderChange(const std::string& folder);
    ~CurrentFolderChange();
    CurrentFolderChange(const CurrentFolderChange&) = delete;
    CurrentFolderChange& operator=(const CurrentFolderChange&) = delete;

    bool Changed() const { return changed_; }

private:
    std::string previous_;
    bool changed_ = false;
};

}  // namespace korvanix
