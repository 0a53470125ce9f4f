// Reports of the entries created, deleted or renamed in one folder (not of
// writes or attribute changes, not in sub-folders), through inotify, with a
// stop signal that ends a wait at once from any thread. Names are the bytes
// the system reports.
#pragma once

#include <string>
#include <vector>

#include "fileio/FileDescriptor.h"

namespace korvanix {

class FolderChanges {
public:
    // Watches the folder; raises EOSError when it cannot be watched (no such
    // folder, not a directory, no inotify to be had).
    explicit FolderChanges(const std::string& folder);
    FolderChanges(const FolderChanges&) = delete;
    FolderChanges& operator=(const FolderChanges&) = delete;

    // Adds the folder again, keeping the reports already queued; when the
    // path now names another directory (the old one replaced) the watch moves
    // over to it. False when the path cannot be watched.
    bool Rewatch(const std::string& folder);
    // Blocks until a report of a change or the stop signal: true with the
    // names the reports were about (none when the system lost track of
    // them), false on the stop signal or when the wait itself fails.
    bool WaitForChanges(std::vector<std::string>& names);
    // Ends a wait under way, and every later one.
    void Stop();

private:
    bool ReadReports(std::vector<std::string>& names);

    FileDescriptor changes_;  // inotify
    FileDescriptor stop_;     // eventfd, written once by Stop
    int watched_ = -1;        // the folder's watch within changes_
};

}  // namespace korvanix
