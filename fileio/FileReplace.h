// Writing a whole file so that the old one is never lost.
#pragma once

#include <signal.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/TemporaryFiles.h"

namespace korvanix {

// New content for one file. It is either already in place, or pending: held
// by a temporary file beside the target, not yet synced, that PutInPlace
// renames over the target. A pending temporary that is never put in place
// is removed with the StagedFile.
class StagedFile {
public:
    StagedFile() = default;
    StagedFile(std::string path, std::string target, TemporaryFile temporary);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    ~StagedFile();

    bool Pending() const { return temporary_.descriptor.IsOpen(); }
    const std::string& Path() const { return path_; }
    const std::string& Target() const { return target_; }
    TemporaryFile& Temporary() { return temporary_; }

    // Renames the pending temporary over the target, once its bytes are on
    // disk (synced here when SyncStagedFiles has not synced them). Raises
    // EWriteError "Stream write error" when the bytes could not be made
    // durable and EFCreateError "Cannot create file ..." when the temporary
    // cannot take the target's name; the target then keeps its old bytes
    // and no temporary is left. Does nothing for a file already in place.
    void PutInPlace();

private:
    friend void SyncStagedFiles(std::vector<StagedFile>& files);
    friend void SyncFoldersOf(const std::vector<StagedFile>& files);

    // The temporary has been renamed or removed.
    void Settled();
    void RemoveNamedTemporary();

    std::string path_;         // as the caller named it, for messages
    std::string target_;       // the file that name leads to
    TemporaryFile temporary_;  // closed once in place
    bool synced_ = false;      // a sync of the temporary has been made
    int syncError_ = 0;        // what that sync failed with; 0: the bytes are on disk
    bool renamed_ = false;     // the temporary now holds the target's name
};

// Writes size bytes as the new content of path.
//
// Usually the bytes go to a new temporary file in the target's folder that
// carries over the existing file's owner (as far as permitted), permission
// bits, extended attributes and access control list; the result is pending.
// Before it, the folder's abandoned temporaries are removed: by ReplaceFile
// at every save, by StageFile at the process's first save into the folder.
// Where the folder refuses a new file (read-only, or sticky and owned by
// someone else) but the existing file is writable, or the file has several
// links, the file is overwritten in place once its new size is reserved on
// disk, and synced, under an exclusive lock on the file, so that two saves
// onto it one after the other leave one whole file; the result is in place.
// A symbolic link is followed, a dangling one to the file it names, which is
// created.
//
// Raises EFCreateError "Cannot create file ..." when the file cannot be
// created or replaced (missing folder, folder without write access, a
// read-only or otherwise unwritable existing file, a folder, device or pipe
// of that name), and EWriteError "Stream write error" when the data cannot
// all be written; an existing file keeps its bytes in both cases.
StagedFile StageFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// Putting a group of pending files in place keeps each target's old bytes
// or new ones through a crash: SyncStagedFiles makes the temporaries durable
// (fsync of a single one, else one syncfs per file system), PutInPlace
// renames each over its target, and SyncFoldersOf syncs each folder where a
// file was put in place, once.
void SyncStagedFiles(std::vector<StagedFile>& files);
void SyncFoldersOf(const std::vector<StagedFile>& files);

// The signals a thread holds back while a temporary of its carries a name
// only for its rename over an existing file, from the naming to the rename
// (or to the removal, when the rename fails): one that comes meanwhile takes
// effect once the name is gone. For a process whose ending signals keep
// their default action, which would leave that name behind; none unless set.
// Set before any thread saves.
void SetSignalsHeldWhileRenaming(const sigset_t& signals);

// For tests: a function run while a file is written in place, once its new
// bytes are written and before it is cut to their length and synced.
void SetInPlaceWriteHookForTests(void (*hook)(const std::string& target));

// For tests: a function run once a temporary has been given a name for its
// rename over an existing file, before the rename, with that name.
void SetRenameHookForTests(void (*hook)(const std::string& temporary));

// StageFile and PutInPlace for one file; raises their failures.
void ReplaceFile(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace korvanix
