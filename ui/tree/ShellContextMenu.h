// The file tree's context menu for one item: Open, Copy, Paste, Rename and
// Move to Trash, each enabled where it applies to the item.
#pragma once

#include <optional>

#include <QPoint>

#include "ui/tree/ShellCommands.h"

class QWidget;

namespace korvanix {

class TShellFolder;

// Shows the menu at the global position and waits for the user's choice;
// nothing when the menu was dismissed.
std::optional<TShellCommand> ChooseShellCommand(QWidget* parent, const TShellFolder& item,
                                                const QPoint& globalPosition);

}  // namespace korvanix
