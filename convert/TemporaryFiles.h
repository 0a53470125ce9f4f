// Temporary files in flight: created beside a file they will replace, known
// by name until they are renamed or removed, so that all of them can be
// removed when the process is told to end.
#pragma once

#include <string>

namespace korvanix {

// Creates a new, empty file with a name no other writer uses in folder and
// the permissions a new file gets; returns its descriptor and sets name, or
// returns -1 with errno set.
int CreateTemporaryFile(const std::string& folder, std::string& name);

// The temporary file was renamed: it is no longer in flight.
void ForgetTemporaryFile(const std::string& name);

// Removes the temporary file and forgets it.
void RemoveTemporaryFile(const std::string& name);

// Removes every temporary file in flight and keeps new ones from being
// created from then on; for a process about to end.
void RemoveTemporaryFilesForGood();

}  // namespace korvanix
