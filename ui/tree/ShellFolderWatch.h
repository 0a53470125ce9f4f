// The watch of the file tree's selected folder. It follows a node, not a
// path: when the folder is renamed, or a folder above it, the watch goes on
// under the new name. A burst of changes in the folder is answered with one
// refresh of the node after a short pause.
#pragma once

#include <functional>

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <QTimer>

#include "ui/tree/ShellChangeNotifier.h"

namespace korvanix {

class TShellItemModel;
class TShellTreeNode;

// How long a change in the watched folder waits for more before the folder
// is read again.
inline constexpr int kChangePauseMs = 100;

class TShellFolderWatch : public QObject {
public:
    // Runs on the tree's thread for the watched node once its folder changed.
    using TRefresh = std::function<void(TShellTreeNode* node)>;

    // The nodes must outlive the watch.
    TShellFolderWatch(const TShellItemModel& nodes, TRefresh refresh);

    // Watches the node's folder from now on; watches nothing when the node
    // is no folder or its folder cannot be watched.
    void Follow(TShellTreeNode* node);
    // The watched node's folder, or one above it, was renamed.
    void FolderRenamed();
    void Stop();
    // The folder now watched; empty when none.
    QString Folder() const { return notifier_.Folder(); }

private:
    void ChangeReported();
    void PauseEnded();

    const TShellItemModel& nodes_;
    TRefresh refresh_;
    QTimer changePause_;
    QPersistentModelIndex watchedNode_;
    QPersistentModelIndex changedNode_;  // the watched node a pending refresh is for
    TShellChangeNotifier notifier_;
};

}  // namespace korvanix
