// Automatic access letters for one menu level (the menu bar, or one drop-down
// menu): each caption gets "&" before its first character whose upper-case
// form is a digit or a letter A to Z not yet taken on that level. When items
// are left without a letter, they are moved to the front and the assignment
// is made again, at most as many times as the level has items; the attempt
// that gives letters to the most items wins.
#pragma once

#include <QStringList>

namespace korvanix {

// Captions are plain text; a literal "&" in one comes back doubled.
QStringList WithAccessLetters(const QStringList& captions);

}  // namespace korvanix
