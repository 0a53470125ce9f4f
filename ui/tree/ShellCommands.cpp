/*
 * Decides which of the tree's commands an item accepts, going by its path and its kind, and joins
 * the two parts of a failure's message.
 */
#include "ui/tree/ShellCommands.h"

#include "failure/Messages.h"
#include "ui/tree/ShellFolder.h"

namespace korvanix {

bool CommandApplies(TShellCommand command, const TShellFolder& item) {
    switch (command) {
        case TShellCommand::Open:
            return !item.PathBytes().empty();
        case TShellCommand::Paste:
            return item.IsFolder() && !item.PathBytes().empty();
        case TShellCommand::Copy:
        case TShellCommand::Rename:
        case TShellCommand::MoveToTrash:
            return item.IsEntryOfFolder();
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here.
    return false;
}

QString FailureText(const QString& what, const QString& reason) {
    return QString::fromStdString(WithWhy(what.toStdString(), reason.toStdString()));
}

}  // namespace korvanix
