// The file tree's context menu, its commands and renaming in place.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QLineEdit>
#include <QThread>
#include <QMenu>

#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellPaste.h"
#include "ShellRename.h"
#include "ShellTrash.h"
#include "ShellTreeNode.h"
#include "ShellTreeView.h"
#include "ui/common/FileNames.h"

namespace korvanix {

namespace {

// Renames the node's item; the refusal text when the name is refused.
std::optional<QString> RenameItem(QTreeWidgetItem* node, const QString& typedName) {
    TShellFolder* folder = FolderOf(node);
    // The editor starts from the shown name, so a name left as it was shown
    // is no new name, even where the shown name is not the name's bytes.
    if (folder == nullptr || !folder->IsEntryOfFolder() || typedName == folder->RelativeID() ||
        typedName == FileNameForDisplay(folder->RelativeID()))
        return std::nullopt;
    if (!RenameEntry(folder->Parent()->PathName(), folder->RelativeID(), typedName))
        return RenameFailedText(typedName);
    folder->Renamed(typedName);
    node->setText(0, FileNameForDisplay(typedName));
    return std::nullopt;
}

}  // namespace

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
    addCommand(tr("Paste"), "paste", hasPath && folder->IsFolder() && !PathsOnClipboard().isEmpty());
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

// The item's default application starts in the item's folder.
void TShellTreeView::OpenNode(QTreeWidgetItem* node) {
    const QString path = PathOf(node);
    if (path.isEmpty())
        return;
    const std::unique_ptr<char, decltype(&std::free)> previous(getcwd(nullptr, 0), &std::free);
    const QByteArray folder = FileNameBytes(path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1)));
    if (previous == nullptr || ::chdir(folder.constData()) != 0)
        return;
    const bool opened = QDesktopServices::openUrl(FileUrlOf(path));
    if (::chdir(previous.get()) != 0)
        qWarning("Cannot return to the working folder");
    if (!opened)
        Fail(QStringLiteral("Open of ") + FileNameForDisplay(FolderOf(node)->DisplayName()) +
             QStringLiteral(" failed\n") + QString::fromLatin1(kNoOpenHandler));
}

void TShellTreeView::CopyNode(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder != nullptr && folder->IsEntryOfFolder())
        CopyToClipboard({folder->PathName()});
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
    struct Failures {
        QStringList names;
        QStringList reasons;  // each once
    };
    auto failed = std::make_shared<Failures>();
    QThread* copying = QThread::create([sources, target, failed] {
        for (const QString& source : sources) {
            QString reason;
            if (CopyInto(source, target, &reason))
                continue;
            failed->names << FileNameForDisplay(EntryNameOf(source));
            if (!reason.isEmpty() && !failed->reasons.contains(reason))
                failed->reasons << reason;
        }
    });
    connect(copying, &QThread::finished, this, [this, target, failed] {
        auto finish = [this, failed] {
            // As the load failures do: what failed, then why on a second line.
            if (!failed->names.isEmpty()) {
                QString text =
                    QStringLiteral("Paste of ") + failed->names.join(QStringLiteral(", ")) + QStringLiteral(" failed");
                if (!failed->reasons.isEmpty())
                    text += u'\n' + failed->reasons.join(QStringLiteral("; "));
                Fail(text);
            }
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
    QString reason;
    if (!MoveToTrash(path, &reason)) {
        // As the load failures do: what failed, then why on a second line.
        QString text =
            QStringLiteral("Move of ") + FileNameForDisplay(folder->DisplayName()) + QStringLiteral(" to Trash failed");
        if (!reason.isEmpty())
            text += u'\n' + reason;
        Fail(text);
        return;
    }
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

void TShellTreeView::RenameNode(QTreeWidgetItem* node, const QString& typedName) {
    if (const std::optional<QString> refusal = RenameItem(node, typedName))
        Fail(*refusal);
}

// A box shown inside the view's commit would leave the view unable to commit
// later edits; the refusal is reported from the tree's next event instead.
void TShellTreeView::CommitEditedName(const QModelIndex& index, const QString& typedName) {
    if (const std::optional<QString> refusal = RenameItem(itemFromIndex(index), typedName))
        FailLater(*refusal);
}

bool TShellTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTreeWidget::edit(index, trigger, event);
    if (editing)
        editedNode_ = QPersistentModelIndex(index);
    return editing;
}

// An edit open on a node of the branch is taken off it, uncommitted, to be
// put back on the node for the same entry once the branch is rebuilt.
std::optional<TShellTreeView::TOpenEdit> TShellTreeView::SuspendEdit(QTreeWidgetItem* branch) {
    if (state() != QAbstractItemView::EditingState || !editedNode_.isValid())
        return std::nullopt;
    QTreeWidgetItem* node = itemFromIndex(editedNode_);
    auto* editor = qobject_cast<QLineEdit*>(indexWidget(editedNode_));
    if (!IsInBranch(node, branch) || editor == nullptr)
        return std::nullopt;
    TOpenEdit open{PathOf(node), editor->text(), editor->cursorPosition(), editor->selectionStart(),
                   editor->selectionLength()};
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return open;
}

void TShellTreeView::ResumeEdit(const TOpenEdit& open, QTreeWidgetItem* branch) {
    QTreeWidgetItem* node = FindIn(branch, open.path);
    if (node == nullptr) {
        setFocus();
        return;
    }
    editItem(node, 0);
    auto* editor = qobject_cast<QLineEdit*>(indexWidget(indexFromItem(node)));
    if (editor == nullptr)
        return;
    editor->setText(open.text);
    if (open.selectionStart >= 0)
        editor->setSelection(open.selectionStart, open.selectionLength);
    editor->setCursorPosition(open.cursor);
    editor->setFocus();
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
