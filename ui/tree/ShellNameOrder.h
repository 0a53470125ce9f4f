// The order of names within a folder of the file tree: natural and without
// regard to case, so "img2.bmp" comes before "img10.bmp" and "b" before "C".
#pragma once

#include <string_view>

#include <QString>

namespace korvanix {

// Negative, zero or positive as a sorts before, with or after b. Runs of
// digits compare by their value; letters by their case-folded form. Names
// that only differ there are ordered by their plain text, so only equal
// names compare equal.
int CompareNamesNaturally(const QString& a, const QString& b);

// The same order for names given as their bytes, as by their decodings
// (ui/common/FileNames.h); no text is made for a plain ASCII name.
int CompareNameBytesNaturally(std::string_view a, std::string_view b);

// Folders first, then files, each by CompareNamesNaturally.
bool ShellEntryLess(bool aIsFolder, const QString& a, bool bIsFolder, const QString& b);
bool ShellNameBytesLess(bool aIsFolder, std::string_view a, bool bIsFolder, std::string_view b);

}  // namespace korvanix
