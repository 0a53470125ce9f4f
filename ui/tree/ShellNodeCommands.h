// TShellNodeCommands: the file tree's commands (ShellCommands.h) as they act
// on its nodes. Each does its file work through the file layer, then brings
// the nodes in line with what it did, as a change report would: every node
// showing the changed folder is read again, the renamed node shows its new
// name and keeps its watch, a node whose entry went to the trash leaves the
// tree. A failure is reported as the text to show the user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "ui/tree/ShellCommands.h"

class QTreeView;

namespace korvanix {

class TShellTreeNode;

class TShellFolderWatch;
class TShellNodeModel;

class TShellNodeCommands {
public:
    using TResult = std::optional<QString>;
    // Takes a node whose entry is gone out of the tree.
    using TRemoveNode = std::function<void(TShellTreeNode* node)>;
    // Shows the text of a failed command.
    using TReport = std::function<void(const QString& failure)>;

    // The tree, the model and the watch must outlive the commands.
    TShellNodeCommands(QTreeView& tree, TShellNodeModel& nodes, TShellFolderWatch& watch, TRemoveNode removeNode,
                       TReport report);

    // Runs the command on the node and reports its failure; nothing happens
    // where it does not apply. `finished` runs once it has ended: at once for
    // most, and for Paste once the folder's children show the copies (the
    // copying and the reading run away from the window thread; a tree gone
    // by then hears nothing). Rename opens the node's label editor.
    void Run(TShellCommand command, TShellTreeNode* node, std::function<void()> finished = {});
    // Gives the node's item the name typed in its label editor; reports
    // "Rename to %s failed" with why when it is refused. A name left as it
    // was shown is no new name.
    void Rename(TShellTreeNode* node, const QString& typedName);

    // Copies each source into the folder under a free name; "Paste of %s
    // failed" with each reason once for what could not be copied. Blocks on
    // the file system: Run calls it on a thread of its own.
    static TResult PasteInto(const std::vector<std::string>& sources, const std::string& folder);

private:
    TResult Open(TShellTreeNode* node);
    TResult Copy(TShellTreeNode* node);
    void Paste(TShellTreeNode* node, std::function<void()> finished);
    void StartRenaming(TShellTreeNode* node);
    TResult NewName(TShellTreeNode* node, const QString& typedName);
    TResult MoveToTrash(TShellTreeNode* node);
    void Report(const TResult& failure) const;

    QTreeView& tree_;
    TShellNodeModel& nodes_;
    TShellFolderWatch& watch_;
    TRemoveNode removeNode_;
    TReport report_;
};

}  // namespace korvanix
