// Renaming an entry of a folder in place, as the file tree's label editing
// does: the entry stays in its folder and never replaces another entry
// (fileio/EntryRename.h).
#pragma once

#include <string>

#include <QString>

namespace korvanix {

// The failure text shown when a typed name is refused, with why on a second
// line when a reason is known.
QString RenameFailedText(const QString& typedName, const QString& reason = QString());

// A name that stays inside its folder: not empty, not "." or "..", no "/"
// and no NUL.
bool IsPlainEntryName(const QString& name);

// Renames the entry oldName (bytes) of the folder to the typed newName.
// Raises EInvalidOperation with one of the refusals below, or EOSError with
// the system's error.
void RenameEntry(const std::string& folder, const std::string& oldName, const QString& newName);

// Why a new name is refused.

}  // namespace korvanix
