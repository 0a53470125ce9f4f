// The file tree view's context menu, and how it hands each command to
// TShellCommands and shows the outcome: nodes updated, failures reported.
#include <memory>
#include <optional>

#include <QContextMenuEvent>
#include <QMenu>
#include <QThread>

#include "ShellCommands.h"
#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellPaste.h"
#include "ShellTreeNode.h"
#include "ShellTreeView.h"
#include "ui/common/FileNames.h"

namespace korvanix {

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    QTreeWidgetItem* node = byMouse ? itemAt(event->pos()) : nullptr;
    if (node == nullptr)
        node = currentItem();
    if (FolderOf(node) == nullptr)
        return;
    event->accept();
    const QPoint at = byMouse ? event->globalPos() : viewport()->mapToGlobal(visualItemRect(node).center());
    ShowContextMenu(node, at);
}

void TShellTreeView::ShowContextMenu(QTreeWidgetItem* node, const QPoint& globalPosition) {
    const TShellFolder* folder = FolderOf(node);
    const bool ownEntry = folder->IsEntryOfFolder();
    const bool hasPath = !folder->PathName().isEmpty();
    QMenu menu(this);
    auto addCommand = [&menu](const QString& text, const char* verb, bool enabled) {
        QAction* action = menu.addAction(text);
        action->setData(QString::fromLatin1(verb));
        action->setEnabled(enabled);
    };
    addCommand(tr("Open"), "open", hasPath);
    menu.addSeparator();
    addCommand(tr("Copy"), "copy", ownEntry);
    addCommand(tr("Paste"), "paste", TShellCommands::CanPasteInto(*folder));
    menu.addSeparator();
    addCommand(tr("Rename"), "rename", ownEntry);
    addCommand(tr("Move to Trash"), "delete", ownEntry);
    // A refresh may replace the node while the menu is open: the command
    // then goes to the node that stands for the same entry.
    const QPersistentModelIndex opened(indexFromItem(node));
    const QString path = PathOf(node);
    // The node shows highlighted while its menu is open, so the user sees
    // what the command will act on; the selection stays where it was.
    menuTarget_ = opened;
    viewport()->update();
    const QAction* chosen = menu.exec(globalPosition);
    menuTarget_ = QPersistentModelIndex();
    viewport()->update();
    if (chosen == nullptr)
        return;
    QTreeWidgetItem* target = opened.isValid() ? itemFromIndex(opened) : FindNode(path);
    if (target != nullptr)
        RunMenuCommand(chosen->data().toString(), target);
}

void TShellTreeView::RunMenuCommand(const QString& verb, QTreeWidgetItem* node) {
    if (FolderOf(node) == nullptr)
        return;
    struct MenuNode {
        QPersistentModelIndex& slot;
        ~MenuNode() { slot = QPersistentModelIndex(); }
    } menuNode{menuNode_};
    menuNode_ = QPersistentModelIndex(indexFromItem(node));
    const QString command = verb.toLower();
    if (command == QStringLiteral("open"))
        OpenNode(node);
    else if (command == QStringLiteral("copy"))
        CopyNode(node);
    else if (command == QStringLiteral("paste"))
        PasteIntoNode(node);
    else if (command == QStringLiteral("rename"))
        StartRenaming(node);
    else if (command == QStringLiteral("delete"))
        MoveNodeToTrash(node);
}

void TShellTreeView::OpenNode(QTreeWidgetItem* node) {
    if (const TShellFolder* folder = FolderOf(node))
        Report(TShellCommands::Open(*folder));
}

void TShellTreeView::CopyNode(QTreeWidgetItem* node) {
    if (const TShellFolder* folder = FolderOf(node))
        Report(TShellCommands::Copy(*folder));
}

// The copying runs on a thread of its own, and so does the reading of the
// folder afterwards: a slow or stalled file system never holds up the window.
// Once the folder's children show the copies, any failure is reported; a
// tree gone by then hears nothing.
void TShellTreeView::PasteIntoNode(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->IsFolder() || folder->PathName().isEmpty())
        return;
    const QString target = folder->PathName();
    const QStringList sources = PathsOnClipboard();
    auto failure = std::make_shared<TShellCommands::TResult>();
    QThread* copying =
        QThread::create([sources, target, failure] { *failure = TShellCommands::Paste(sources, target); });
    connect(copying, &QThread::finished, this, [this, target, failure] {
        auto finish = [this, failure] {
            Report(*failure);
            emit PasteFinished();
        };
        if (FindNode(target) != nullptr)
            listing_.Request(target, finish);
        else
            finish();
    });
    connect(copying, &QThread::finished, copying, &QObject::deleteLater);
    copying->start();
}

void TShellTreeView::StartRenaming(QTreeWidgetItem* node) {
    if (node != nullptr && (node->flags() & Qt::ItemIsEditable))
        editItem(node, 0);
}

void TShellTreeView::MoveNodeToTrash(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->IsEntryOfFolder())
        return;
    const QString path = folder->PathName();
    if (Report(TShellCommands::MoveToTrash(*folder)))
        return;
    if (!EntryExists(path))
        RemoveNode(node);
}

void TShellTreeView::RemoveNode(QTreeWidgetItem* node) {
    {
        TSelectionReport::Nested nested(report_);
        const bool selectionInBranch = IsInBranch(currentItem(), node);
        const int movesBefore = report_.Moves();
        delete node;
        // A selection below the removed node is dropped without a report.
        if (selectionInBranch && report_.Moves() == movesBefore)
            SelectionMoved();
    }
    FlushChange();
}

// Renames the node's item and shows its new name; the refusal text when the
// name is refused.
std::optional<QString> TShellTreeView::RenameItem(QTreeWidgetItem* node, const QString& typedName) {
    TShellFolder* folder = FolderOf(node);
    if (folder == nullptr)
        return std::nullopt;
    const QString before = folder->RelativeID();
    std::optional<QString> refusal = TShellCommands::Rename(*folder, typedName);
    if (folder->RelativeID() != before)
        node->setText(0, FileNameForDisplay(folder->RelativeID()));
    WatchFollowsRename();
    return refusal;
}

void TShellTreeView::RenameNode(QTreeWidgetItem* node, const QString& typedName) {
    Report(RenameItem(node, typedName));
}

// A box shown inside the view's commit would leave the view unable to commit
// later edits; the refusal is reported from the tree's next event instead.
void TShellTreeView::CommitEditedName(const QModelIndex& index, const QString& typedName) {
    if (const std::optional<QString> refusal = RenameItem(itemFromIndex(index), typedName))
        FailLater(*refusal);
}

// The watch follows the folder itself, so it goes on under the new name of
// the watched folder or of a folder above it.
void TShellTreeView::WatchFollowsRename() {
    if (watchedNode_.isValid())
        notifier_.FolderMoved(PathOf(itemFromIndex(watchedNode_)));
}

bool TShellTreeView::Report(const std::optional<QString>& failure) {
    if (failure)
        Fail(*failure);
    return failure.has_value();
}

void TShellTreeView::Fail(const QString& message) {
    if (OnFailure)
        OnFailure(this, message);
}

void TShellTreeView::FailLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [this, message] { Fail(message); }, Qt::QueuedConnection);
}

}  // namespace korvanix
