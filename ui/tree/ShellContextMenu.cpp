/*
 * Builds a fresh menu for each call, greys out what the item or the clipboard rules out, and turns
 * the chosen action back into its command through the number stored in it.
 */
#include "ui/tree/ShellContextMenu.h"

#include <QCoreApplication>
#include <QMenu>

#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellPaste.h"

namespace korvanix {

namespace {

// The commands' texts, translated as the tree's own.
QString Text(const char* source) {
    // The context has to be the one the translations are filed under; when no translation is
    // found, the source text itself is shown.
    return QCoreApplication::translate("korvanix::TShellTreeView", source);
}

}  // namespace

std::optional<TShellCommand> ChooseShellCommand(QWidget* parent, const TShellFolder& item,
                                                const QPoint& globalPosition) {
    QMenu menu(parent);
    auto addCommand = [&menu, &item](const char* text, TShellCommand command) {
        QAction* action = menu.addAction(Text(text));
        action->setData(static_cast<int>(command));
        // The clipboard is looked at for Paste alone, and only once the item is known to take it.
        action->setEnabled(CommandApplies(command, item) &&
                           (command != TShellCommand::Paste || !PathsOnClipboard().empty()));
    };
    addCommand("Open", TShellCommand::Open);
    menu.addSeparator();
    addCommand("Copy", TShellCommand::Copy);
    addCommand("Paste", TShellCommand::Paste);
    menu.addSeparator();
    addCommand("Rename", TShellCommand::Rename);
    addCommand("Move to Trash", TShellCommand::MoveToTrash);
    const QAction* chosen = menu.exec(globalPosition);
    if (chosen == nullptr)
        return std::nullopt;
    return static_cast<TShellCommand>(chosen->data().toInt());
}

}  // namespace korvanix
