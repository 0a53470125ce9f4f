// What screen readers read of the file tree: the toolkit's own accessible
// tree, whose rows also carry the busy state while their folder is being
// read (a row says so in its description, which the node gives).
#pragma once

namespace korvanix {

// Makes Qt expose every TShellTreeView this way. Safe to call more than once.
void InstallShellTreeAccessible();

}  // namespace korvanix
