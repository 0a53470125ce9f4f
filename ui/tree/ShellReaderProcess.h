// The file tree's reading process: a child process that makes the calls on
// folders that may never return (a network share or a user-space file system
// that stopped answering). A thread waiting in such a call cannot be killed,
// and a process holding one cannot end; so the tree's workers only wait for
// the reading process's answer, which they can give up with the process. The
// reading process ends once this process has gone and its calls have
// returned.
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellPackedEntries.h"

namespace korvanix {

// Starts the reading process. Call it before any other thread is started (it
// forks); later calls do nothing. Without it, or when it cannot be had, the
// calls below are made in this process.
void StartReaderProcess();

// ReadVisibleEntries, ProbeFolder and FolderIdOf, made in the reading
// process. They block their caller until the answer comes: call them on a
// worker, never on the window thread.
std::optional<TPackedEntries> ReadVisibleEntriesApart(const QString& folder);
TFolderProbe ProbeFolderApart(const QString& folder);
TFolderId FolderIdApart(const QString& folder);

}  // namespace korvanix
