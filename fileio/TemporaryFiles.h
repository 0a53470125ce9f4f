// Temporary files beside a file they will replace. Where the file system
// allows, a temporary has no name until it is put in place, so that nothing
// is left behind however the process ends; else it is named and known in
// flight, so that all of them can be removed when the process is told to
// end. Every temporary is held under its writer's lock (flock) for its whole
// life, so that one whose lock is free was left by a writer that has ended:
// a later save into the folder removes it, whatever its age.
#pragma once

#include <string>

#include "fileio/FileDescriptor.h"

namespace korvanix {

struct TemporaryFile {
    FileDescriptor descriptor;
    std::string name;  // empty while the file has no name
};

// Creates a new, empty file in folder with the permissions a new file gets,
// open for writing and locked. Raises EOSError with the system's error when
// the folder refuses it.
TemporaryFile CreateTemporaryFile(const std::string& folder);

// Removes the temporaries in folder whose writers have ended: those whose
// lock is free.
void RemoveAbandonedTemporaries(const std::string& folder);

// Gives an unnamed temporary a name in folder that no other writer uses; it
// is in flight from then on. Raises EOSError when linking fails.
void NameTemporaryFile(const std::string& folder, TemporaryFile& file);

// Gives an unnamed temporary the name path, where no entry of that name is;
// false when there is one. Raises EOSError when linking fails otherwise.
bool LinkTemporaryFile(const TemporaryFile& file, const std::string& path);

// The temporary file was renamed: it is no longer in flight.
void ForgetTemporaryFile(const std::string& name);

// Removes the temporary file and forgets it.
void RemoveTemporaryFile(const std::string& name);

// Runs ready once, on the thread that creates it, before the process's
// first temporary file is created with a name (where the file system offers
// no unnamed files): for a process that readies its removal of the
// temporaries in flight only once there may be some. A name that
// NameTemporaryFile gives is not one of them: it lives only for the rename
// that follows (see SetSignalsHeldWhileRenaming).
void SetBeforeFirstNamedTemporary(void (*ready)());

// Removes every temporary file in flight and keeps new ones from being
// created from then on; for a process about to end.
void RemoveTemporaryFilesForGood();

// For tests: whether a name is one that temporary files are given.
bool IsTemporaryFileName(const std::string& name);

// For tests: temporaries are created with a name, as on a file system that
// offers no unnamed files.
void SetNamedTemporariesForTests(bool named);

}  // namespace korvanix
