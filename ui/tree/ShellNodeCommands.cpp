#include "ShellNodeCommands.h"

#include <memory>
#include <utility>

#include <QThread>
#include <QTreeWidget>

#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellFolderWatch.h"
#include "ShellNodeModel.h"
#include "ShellPaste.h"
#include "ShellTreeNode.h"
#include "ui/common/FileNames.h"

namespace korvanix {

TShellNodeCommands::TShellNodeCommands(QTreeWidget& tree, TShellNodeModel& nodes, TShellFolderWatch& watch,
                                       TRemoveNode removeNode)
    : tree_(tree), nodes_(nodes), watch_(watch), removeNode_(std::move(removeNode)) {}

TShellNodeCommands::TResult TShellNodeCommands::Open(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    return folder ? TShellCommands::Open(*folder) : std::nullopt;
}

TShellNodeCommands::TResult TShellNodeCommands::Copy(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    return folder ? TShellCommands::Copy(*folder) : std::nullopt;
}

// A slow or stalled file system never holds up the window. A tree gone by
// the time the copying ends hears nothing of it.
void TShellNodeCommands::Paste(QTreeWidgetItem* node, std::function<void(const TResult&)> finished) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->IsFolder() || folder->PathName().isEmpty())
        return;
    const QString target = folder->PathName();
    const QStringList sources = PathsOnClipboard();
    auto failure = std::make_shared<TResult>();
    QThread* copying =
        QThread::create([sources, target, failure] { *failure = TShellCommands::Paste(sources, target); });
    QObject::connect(copying, &QThread::finished, &tree_, [this, target, failure, finished = std::move(finished)] {
        nodes_.RelistFolder(target, [failure, finished] { finished(*failure); });
    });
    QObject::connect(copying, &QThread::finished, copying, &QObject::deleteLater);
    copying->start();
}

void TShellNodeCommands::StartRenaming(QTreeWidgetItem* node) {
    if (node != nullptr && (node->flags() & Qt::ItemIsEditable))
        tree_.editItem(node, 0);
}

TShellNodeCommands::TResult TShellNodeCommands::Rename(QTreeWidgetItem* node, const QString& typedName) {
    TShellFolder* folder = FolderOf(node);
    if (folder == nullptr)
        return std::nullopt;
    const QString before = folder->RelativeID();
    TResult refusal = TShellCommands::Rename(*folder, typedName);
    if (folder->RelativeID() != before) {
        node->setText(0, FileNameForDisplay(folder->RelativeID()));
        // Every other node showing the folder hears of it as of a change.
        if (TShellTreeNode* parent = AsShellNode(node->parent())) {
            parent->PassNextListing();
            nodes_.RelistFolder(folder->Parent()->PathName(), {});
        }
    }
    watch_.FolderRenamed();
    return refusal;
}

TShellNodeCommands::TResult TShellNodeCommands::MoveToTrash(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->IsEntryOfFolder())
        return std::nullopt;
    const QString path = folder->PathName();
    const QString parentPath = folder->Parent()->PathName();
    TResult failure = TShellCommands::MoveToTrash(*folder);
    if (!failure && !EntryExists(path)) {
        removeNode_(node);
        // Every node showing the folder hears of it as of a change.
        nodes_.RelistFolder(parentPath, {});
    }
    return failure;
}

}  // namespace korvanix
