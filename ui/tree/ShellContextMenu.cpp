/*
 * Builds a popup menu for one item, blocks until the user picks or dismisses it, and returns the
 * verb of the picked action without running any command.
 */
#include "ShellContextMenu.h"

#include <QCoreApplication>
#include <QMenu>

#include "ShellCommands.h"
#include "ShellFolder.h"

namespace korvanix {

namespace {

// The commands' texts, translated as the tree's own.
QString Text(const char* source) {
    return QCoreApplication::translate("korvanix::TShellTreeView", source);
}

}  // namespace

std::optional<QString> ChooseShellCommand(QWidget* parent, const TShellFolder& item, const QPoint& globalPosition) {
    // Open needs only a path, while Copy, Rename and Move to Trash need an entry of a real folder;
    // so "/" can be opened but not renamed.
    const bool ownEntry = item.IsEntryOfFolder();
    const bool hasPath = !item.PathName().isEmpty();
    QMenu menu(parent);
    auto addCommand = [&menu](const QString& text, const char* verb, bool enabled) {
        QAction* action = menu.addAction(text);
        // The verb travels as the action's data, which keeps the result independent of the
        // translated text.
        action->setData(QString::fromLatin1(verb));
        action->setEnabled(enabled);
    };
    addCommand(Text("Open"), "open", hasPath);
    menu.addSeparator();
    addCommand(Text("Copy"), "copy", ownEntry);
    addCommand(Text("Paste"), "paste", TShellCommands::CanPasteInto(item));
    menu.addSeparator();
    addCommand(Text("Rename"), "rename", ownEntry);
    addCommand(Text("Move to Trash"), "delete", ownEntry);
    const QAction* chosen = menu.exec(globalPosition);
    if (chosen == nullptr)
        return std::nullopt;
    return chosen->data().toString();
}

}  // namespace korvanix
