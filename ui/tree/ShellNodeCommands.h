// TShellNodeCommands: the file tree's commands as they act on its nodes.
// Each hands the node's item to TShellCommands and brings the nodes in line
// with what the command did: a renamed item shows its new name and keeps its
// watch, an item moved to the trash leaves the tree, pasted copies show in
// the folder. Each answers the failure text to show, or nothing.
#pragma once

#include <functional>

#include <QString>

#include "ShellCommands.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace korvanix {

class TShellFolderWatch;
class TShellNodeModel;

class TShellNodeCommands {
public:
    using TResult = TShellCommands::TResult;
    // Takes a node whose entry is gone out of the tree.
    using TRemoveNode = std::function<void(QTreeWidgetItem* node)>;

    // The tree, the model and the watch must outlive the commands.
    TShellNodeCommands(QTreeWidget& tree, TShellNodeModel& nodes, TShellFolderWatch& watch, TRemoveNode removeNode);

    TResult Open(QTreeWidgetItem* node);
    TResult Copy(QTreeWidgetItem* node);
    // Copies the clipboard's files into the node's folder on a thread of its
    // own, then has the folder read again, also away from the window thread;
    // `finished` runs with the outcome once the folder's children show the
    // copies. Nothing happens for a node that is no folder.
    void Paste(QTreeWidgetItem* node, std::function<void(const TResult&)> finished);
    // Opens the node's label editor, for items that can be renamed.
    void StartRenaming(QTreeWidgetItem* node);
    // Renames the node's item and shows its new name.
    TResult Rename(QTreeWidgetItem* node, const QString& typedName);
    // Moves the node's item to the trash; the node leaves the tree once its
    // entry is gone.
    TResult MoveToTrash(QTreeWidgetItem* node);

private:
    QTreeWidget& tree_;
    TShellNodeModel& nodes_;
    TShellFolderWatch& watch_;
    TRemoveNode removeNode_;
};

}  // namespace korvanix
