// Renaming an entry of a folder in place, as the file tree's label editing
// does: the entry stays in its folder and never replaces another entry.
#pragma once

#include <optional>

#include <QString>

namespace korvanix {

// The failure text shown when a typed name is refused.
QString RenameFailedText(const QString& typedName);

// A name that stays inside its folder: not empty, not "." or "..", no "/"
// and no NUL.
bool IsPlainEntryName(const QString& name);

// Renames folder/oldName to folder/newName. Nothing when it was renamed;
// else why not: messages::kNotAPlainName or kNameTaken, or the system's text.
std::optional<QString> RenameEntry(const QString& folder, const QString& oldName, const QString& newName);

}  // namespace korvanix
