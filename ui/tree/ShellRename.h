// Renaming an entry of a folder in place, as the file tree's label editing
// does: the entry stays in its folder and never replaces another entry.
#pragma once

#include <QString>

namespace korvanix {

// The failure text shown when a typed name is refused.
QString RenameFailedText(const QString& typedName);

// A name that stays inside its folder: not empty, not "." or "..", no "/"
// and no NUL.
bool IsPlainEntryName(const QString& name);

// Renames folder/oldName to folder/newName. False when the new name is not a
// plain entry name, when an entry of that name exists, or when the system
// refuses.
bool RenameEntry(const QString& folder, const QString& oldName, const QString& newName);

}  // namespace korvanix
