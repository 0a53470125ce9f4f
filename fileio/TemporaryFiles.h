// Temporary files beside a file they will replace. Where the file system
// allows, a temporary has no name until it is put in place, so that nothing
// is left behind however the process ends; else it is named and known in
// flight, so that all of them can be removed when the process is told to
// end, and one left by a process that was killed is removed by a later save
// into the same folder once it is old.
#pragma once

#include <string>

#include "fileio/FileDescriptor.h"

namespace korvanix {

struct TemporaryFile {
    FileDescriptor descriptor;
    std::string name;  // empty while the file has no name
};

// Creates a new, empty file in folder with the permissions a new file gets,
// open for writing. Raises EOSError with the system's error when the folder
// refuses it.
TemporaryFile CreateTemporaryFile(const std::string& folder);

// Gives an unnamed temporary a name in folder that no other writer uses; it
// is in flight from then on. Raises EOSError when linking fails.
void NameTemporaryFile(const std::string& folder, TemporaryFile& file);

// The temporary file was renamed: it is no longer in flight.
void ForgetTemporaryFile(const std::string& name);

// Removes the temporary file and forgets it.
void RemoveTemporaryFile(const std::string& name);

// Removes every temporary file in flight and keeps new ones from being
// created from then on; for a process about to end.
void RemoveTemporaryFilesForGood();

// For tests: whether a name is one that temporary files are given.
bool IsTemporaryFileName(const std::string& name);

}  // namespace korvanix
