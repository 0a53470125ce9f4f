// The file tree's context menu for one item: Open, Copy, Paste, Rename and
// Move to Trash, each enabled where it applies to the item.
#pragma once

#include <optional>

#include <QPoint>
#include <QString>

class QWidget;

namespace korvanix {

class TShellFolder;

// Shows the menu at the global position and waits for the user's choice:
// the chosen command's verb ("open", "copy", "paste", "rename", "delete"),
// or nothing when the menu was dismissed.
std::optional<QString> ChooseShellCommand(QWidget* parent, const TShellFolder& item, const QPoint& globalPosition);

}  // namespace korvanix
