#include "ShellTreeView.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QUrl>

#include "Errors.h"
#include "ShellDesktop.h"
#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellItemDelegate.h"
#include "ShellNameOrder.h"
#include "ShellPaste.h"
#include "ShellRename.h"
#include "ShellTreeNode.h"

namespace korvanix {

namespace {

constexpr int kIndent = 19;

// Shows the busy cursor and suspends redrawing for its lifetime.
class BusyAndFrozen {
public:
    explicit BusyAndFrozen(QWidget* widget) : widget_(widget), wasDrawing_(widget->updatesEnabled()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (wasDrawing_)
            widget_->setUpdatesEnabled(false);
    }
    ~BusyAndFrozen() {
        if (wasDrawing_)
            widget_->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    BusyAndFrozen(const BusyAndFrozen&) = delete;
    BusyAndFrozen& operator=(const BusyAndFrozen&) = delete;

private:
    QWidget* widget_;
    bool wasDrawing_;
};

// Counts the nesting of work after which a selection change is reported.
class Nesting {
public:
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth_;
};

QString PathOf(const QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    return folder ? folder->PathName() : QString();
}

TShellTreeNode* AsShellNode(QTreeWidgetItem* item) {
    return FolderOf(item) ? static_cast<TShellTreeNode*>(item) : nullptr;
}

bool EntryExists(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

TShellIconKind IconKindOf(TDesktopEntryKind kind) {
    switch (kind) {
    case TDesktopEntryKind::Home:
        return TShellIconKind::Home;
    case TDesktopEntryKind::DesktopFolder:
        return TShellIconKind::DesktopFolder;
    case TDesktopEntryKind::FileSystemTop:
        return TShellIconKind::FileSystemTop;
    case TDesktopEntryKind::Volume:
        return TShellIconKind::Volume;
    }
    return TShellIconKind::Folder;
}

TShellIconKind IconKindOf(const TShellFolder& folder) {
    return folder.IsFolder() ? TShellIconKind::Folder : FileIconKind(folder.DisplayName());
}

// A folder's children mark is whether it holds anything visible at all.
TShellTreeNode* MakeChildNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon) {
    const bool mark = folder->HasFolderObject() && HasVisibleEntry(folder->PathName());
    return new TShellTreeNode(std::move(folder), icon, mark);
}

void CollectExpandedPaths(QTreeWidgetItem* node, QSet<QString>& paths) {
    if (node->isExpanded())
        paths.insert(PathOf(node));
    for (int i = 0; i < node->childCount(); ++i)
        CollectExpandedPaths(node->child(i), paths);
}

bool IsPathBelow(const QString& path, const QString& folder) {
    return path.startsWith(JoinPath(folder, QString()));
}

bool AnyPathBelow(const QSet<QString>& paths, const QString& folder) {
    return std::any_of(paths.begin(), paths.end(), [&](const QString& path) { return IsPathBelow(path, folder); });
}

bool IsInBranch(const QTreeWidgetItem* item, const QTreeWidgetItem* branch) {
    for (; item != nullptr; item = item->parent())
        if (item == branch)
            return true;
    return false;
}

bool IsInsideCollapsed(const QTreeWidgetItem* item) {
    for (item = item ? item->parent() : nullptr; item != nullptr; item = item->parent())
        if (!item->isExpanded())
            return true;
    return false;
}

QTreeWidgetItem* FindIn(QTreeWidgetItem* node, const QString& path) {
    if (PathOf(node) == path)
        return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(node->child(i), path))
            return found;
    return nullptr;
}

// Renames the node's item; the refusal text when the name is refused.
std::optional<QString> RenameItem(QTreeWidgetItem* node, const QString& typedName) {
    TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->CanRename() || typedName == folder->RelativeID())
        return std::nullopt;
    if (!RenameEntry(folder->Parent()->PathName(), folder->RelativeID(), typedName))
        return RenameFailedText(typedName);
    folder->Renamed(typedName);
    node->setText(0, typedName);
    return std::nullopt;
}

}  // namespace

// While nodes are being replaced the selection may pass through other nodes;
// those moves are noted but neither watched nor reported.
class TShellTreeView::SelectionHeld {
public:
    explicit SelectionHeld(TShellTreeView& tree) : tree_(tree) {
        tree_.selectionHeld_ = true;
        tree_.selectionMovedWhileHeld_ = false;
    }
    ~SelectionHeld() { tree_.selectionHeld_ = false; }
    SelectionHeld(const SelectionHeld&) = delete;
    SelectionHeld& operator=(const SelectionHeld&) = delete;

private:
    TShellTreeView& tree_;
};

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeWidget(parent), notifier_(this, [this](const QStringList&) { RebuildSelected(); }) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new TShellItemDelegate(this));
    // The selection is highlighted only while the tree has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::NodeExpanded);
}

TShellTreeView::~TShellTreeView() {
    notifier_.Stop();
    selectionHeld_ = true;
    OnChange = nullptr;
    OnAddFolder = nullptr;
}

void TShellTreeView::Build() {
    built_ = true;
    notifier_.Stop();
    {
        Nesting nesting(eventDepth_);
        {
            SelectionHeld held(*this);
            clear();
        }
        TShellTreeNode* top = MakeTopNode();
        addTopLevelItem(top);
        ExpandNode(top);
        setCurrentItem(top);
    }
    FlushChange();
}

void TShellTreeView::SetTestRoot(const QString& folder) {
    testRoot_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Build();
}

TShellTreeNode* TShellTreeView::MakeTopNode() const {
    if (testRoot_.isEmpty()) {
        auto desktop = std::make_unique<TShellFolder>(nullptr, QString(), QString::fromLatin1(kDesktopDisplayName),
                                                      TShellFolder::TKind::Desktop);
        return new TShellTreeNode(std::move(desktop), TShellIconKind::Desktop, true);
    }
    const QString name = QFileInfo(testRoot_).fileName();
    auto root = std::make_unique<TShellFolder>(nullptr, testRoot_, name.isEmpty() ? testRoot_ : name,
                                               TShellFolder::TKind::Folder);
    return MakeChildNode(std::move(root), TShellIconKind::Folder);
}

QTreeWidgetItem* TShellTreeView::SelectedNode() const {
    if (menuNode_.isValid())
        return itemFromIndex(menuNode_);
    return currentItem();
}

TShellFolder* TShellTreeView::SelectedFolder() const { return FolderOf(SelectedNode()); }

QString TShellTreeView::Path() const { return PathOf(SelectedNode()); }

QTreeWidgetItem* TShellTreeView::FindNode(const QString& path) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(topLevelItem(i), path))
            return found;
    return nullptr;
}

bool TShellTreeView::HasChildrenMark(const QTreeWidgetItem* node) {
    return FolderOf(node) && static_cast<const TShellTreeNode*>(node)->HasChildrenMark();
}

// ---- listing ----

bool TShellTreeView::Admits(TShellFolder* candidate) {
    bool canAdd = true;
    if (OnAddFolder)
        OnAddFolder(this, candidate, canAdd);
    return canAdd;
}

std::vector<TShellTreeNode*> TShellTreeView::DesktopChildren(TShellFolder* desktop) {
    std::vector<TShellTreeNode*> nodes;
    for (const TDesktopEntry& entry : DesktopEntries()) {
        auto folder = std::make_unique<TShellFolder>(desktop, entry.path, entry.displayName, TShellFolder::TKind::Folder);
        if (Admits(folder.get()))
            nodes.push_back(MakeChildNode(std::move(folder), IconKindOf(entry.kind)));
    }
    return nodes;
}

std::vector<TShellTreeNode*> TShellTreeView::FolderChildren(TShellFolder* parent) {
    std::optional<std::vector<TShellEntry>> entries = ReadVisibleEntries(parent->PathName());
    if (!entries)
        return {};
    // Only what the filter keeps gets a node, an icon and a probe.
    std::vector<std::unique_ptr<TShellFolder>> kept;
    for (TShellEntry& entry : *entries) {
        const auto kind = entry.isFolder ? TShellFolder::TKind::Folder : TShellFolder::TKind::File;
        TShellFolder candidate(parent, entry.name, entry.name, kind);
        if (Admits(&candidate))
            kept.push_back(std::make_unique<TShellFolder>(std::move(candidate)));
    }
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return ShellEntryLess(a->IsFolder(), a->DisplayName(), b->IsFolder(), b->DisplayName());
    });
    std::vector<TShellTreeNode*> nodes;
    nodes.reserve(kept.size());
    for (auto& folder : kept) {
        const TShellIconKind icon = IconKindOf(*folder);
        nodes.push_back(MakeChildNode(std::move(folder), icon));
    }
    return nodes;
}

void TShellTreeView::ListChildren(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node == nullptr)
        return;
    BusyAndFrozen busy(this);
    TShellFolder* folder = node->Folder();
    const std::vector<TShellTreeNode*> children =
        folder->Kind() == TShellFolder::TKind::Desktop ? DesktopChildren(folder) : FolderChildren(folder);
    node->addChildren(QList<QTreeWidgetItem*>(children.begin(), children.end()));
    node->ChildrenListed();
}

void TShellTreeView::ExpandNode(QTreeWidgetItem* item) {
    if (TShellTreeNode* node = AsShellNode(item); node && node->NeedsListing())
        ListChildren(node);
    item->setExpanded(true);
}

void TShellTreeView::NodeExpanded(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node == nullptr)
        return;
    if (node->NeedsListing())
        ListChildren(node);
    // A node keeps its expand button only while it has children.
    if (node->childCount() == 0)
        node->setExpanded(false);
}

// ---- rebuilding ----

void TShellTreeView::Rebuild(QTreeWidgetItem* item) {
    TShellTreeNode* old = AsShellNode(item);
    if (old == nullptr || !old->Folder()->HasFolderObject())
        return;
    std::optional<QString> selectedPath;
    if (currentItem() != nullptr)
        selectedPath = PathOf(currentItem());
    std::optional<QString> topmostPath;
    if (QTreeWidgetItem* topmost = itemAt(0, 0))
        topmostPath = PathOf(topmost);
    QSet<QString> expandedPaths;
    CollectExpandedPaths(old, expandedPaths);
    {
        Nesting nesting(eventDepth_);
        BusyAndFrozen busy(this);
        QTreeWidgetItem* replacement = nullptr;
        bool selectionLost = false;
        {
            // Removing a node below the selected one may drop the selection
            // without any report of it; look rather than wait for one.
            const bool selectionInBranch = IsInBranch(currentItem(), old);
            SelectionHeld held(*this);
            replacement =
                new TShellTreeNode(std::make_unique<TShellFolder>(*old->Folder()), old->IconKind(), true);
            ReplaceNode(old, replacement);
            ListChildren(replacement);
            ExpandAgain(replacement, expandedPaths, selectedPath.value_or(QString()));
            selectionLost = selectionInBranch || selectionMovedWhileHeld_;
        }
        if (selectionLost)
            SelectAfterRebuild(replacement, selectedPath ? &*selectedPath : nullptr);
        if (topmostPath)
            if (QTreeWidgetItem* topmost = FindNode(*topmostPath))
                scrollToItem(topmost, QAbstractItemView::PositionAtTop);
    }
    FlushChange();
}

void TShellTreeView::ReplaceNode(QTreeWidgetItem* old, QTreeWidgetItem* replacement) {
    if (QTreeWidgetItem* parent = old->parent()) {
        parent->insertChild(parent->indexOfChild(old), replacement);
        parent->removeChild(old);
    } else {
        const int index = indexOfTopLevelItem(old);
        insertTopLevelItem(index, replacement);
        takeTopLevelItem(index + 1);
    }
    delete old;
}

// Expands again what was expanded, listing the nodes on the way to it, and
// lists (without expanding) the nodes on the way to the selected path, which
// may lie inside a collapsed folder.
void TShellTreeView::ExpandAgain(QTreeWidgetItem* item, const QSet<QString>& expandedPaths,
                                 const QString& selectedPath) {
    const QString path = PathOf(item);
    const bool wasExpanded = expandedPaths.contains(path);
    const bool selectionBelow = !selectedPath.isEmpty() && IsPathBelow(selectedPath, path);
    if (!wasExpanded && !selectionBelow && !AnyPathBelow(expandedPaths, path))
        return;
    if (wasExpanded)
        ExpandNode(item);
    else if (TShellTreeNode* node = AsShellNode(item); node && node->NeedsListing())
        ListChildren(node);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandAgain(item->child(i), expandedPaths, selectedPath);
}

void TShellTreeView::SelectAfterRebuild(QTreeWidgetItem* rebuilt, const QString* selectedPath) {
    QTreeWidgetItem* target = nullptr;
    if (selectedPath != nullptr) {
        target = FindIn(rebuilt, *selectedPath);
        if (target == nullptr)
            target = rebuilt;
    }
    // Selecting the node that the tree already made current reports no move
    // by itself; the re-selection is reported all the same.
    const bool alreadyCurrent = currentItem() == target;
    // A node inside a collapsed folder is selected where it is: scrolling to
    // it would expand that folder, which was not expanded before.
    const bool autoScrolled = hasAutoScroll();
    if (IsInsideCollapsed(target))
        setAutoScroll(false);
    setCurrentItem(target);
    setAutoScroll(autoScrolled);
    if (alreadyCurrent)
        SelectionMoved();
}

void TShellTreeView::RebuildSelected() {
    if (QTreeWidgetItem* selected = currentItem())
        Rebuild(selected);
}

// ---- selection ----

void TShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    ++selectionMoves_;
    if (selectionHeld_) {
        selectionMovedWhileHeld_ = true;
        return;
    }
    SelectionMoved();
}

void TShellTreeView::SelectionMoved() {
    notifier_.Watch(PathOf(currentItem()));
    changePending_ = true;
    if (eventDepth_ == 0)
        FlushChange();
}

void TShellTreeView::FlushChange() {
    while (changePending_) {
        changePending_ = false;
        if (OnChange)
            OnChange(this, currentItem());
    }
}

bool TShellTreeView::event(QEvent* event) {
    bool handled = false;
    {
        Nesting nesting(eventDepth_);
        handled = QTreeWidget::event(event);
    }
    FlushChange();
    return handled;
}

bool TShellTreeView::viewportEvent(QEvent* event) {
    bool handled = false;
    {
        Nesting nesting(eventDepth_);
        handled = QTreeWidget::viewportEvent(event);
    }
    FlushChange();
    return handled;
}

// A right-click neither selects nor edits; it only opens the context menu.
void TShellTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void TShellTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TShellTreeView::showEvent(QShowEvent* event) {
    if (!built_)
        Build();
    QTreeWidget::showEvent(event);
}

// ---- context menu ----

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
    const bool ownEntry = folder->CanRename();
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
    // A rebuild may replace the node while the menu is open.
    const QPersistentModelIndex target(indexFromItem(node));
    const QAction* chosen = menu.exec(globalPosition);
    if (chosen != nullptr && target.isValid())
        RunMenuCommand(chosen->data().toString(), itemFromIndex(target));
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
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QFileInfo(path).absolutePath());
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    QDir::setCurrent(previous);
}

void TShellTreeView::CopyNode(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder != nullptr && folder->CanRename())
        CopyToClipboard({folder->PathName()});
}

void TShellTreeView::PasteIntoNode(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->IsFolder() || folder->PathName().isEmpty())
        return;
    const QString target = folder->PathName();
    QStringList failed;
    for (const QString& source : PathsOnClipboard())
        if (!CopyInto(source, target))
            failed << QFileInfo(source).fileName();
    Rebuild(node);
    if (!failed.isEmpty())
        throw Exception((QStringLiteral("Paste of ") + failed.join(QStringLiteral(", ")) + QStringLiteral(" failed"))
                            .toStdString());
}

void TShellTreeView::StartRenaming(QTreeWidgetItem* node) {
    if (node != nullptr && (node->flags() & Qt::ItemIsEditable))
        editItem(node, 0);
}

void TShellTreeView::MoveNodeToTrash(QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !folder->CanRename())
        return;
    const QString path = folder->PathName();
    // The trash goes under the user's data folder, which must exist first.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (!QFile::moveToTrash(path))
        throw Exception((QStringLiteral("Move of ") + folder->DisplayName() + QStringLiteral(" to Trash failed"))
                            .toStdString());
    if (!EntryExists(path))
        RemoveNode(node);
}

void TShellTreeView::RemoveNode(QTreeWidgetItem* node) {
    {
        Nesting nesting(eventDepth_);
        const bool selectionInBranch = IsInBranch(currentItem(), node);
        const int movesBefore = selectionMoves_;
        delete node;
        // A selection below the removed node is dropped without a report.
        if (selectionInBranch && selectionMoves_ == movesBefore)
            SelectionMoved();
    }
    FlushChange();
}

// ---- renaming ----

void TShellTreeView::RenameNode(QTreeWidgetItem* node, const QString& typedName) {
    if (const std::optional<QString> refusal = RenameItem(node, typedName))
        throw Exception(refusal->toStdString());
}

// Raising inside the view's commit would leave the view unable to commit
// later edits; the refusal is raised from the tree's next event instead.
void TShellTreeView::CommitEditedName(const QModelIndex& index, const QString& typedName) {
    if (const std::optional<QString> refusal = RenameItem(itemFromIndex(index), typedName))
        RaiseLater(*refusal);
}

void TShellTreeView::RaiseLater(const QString& message) {
    QMetaObject::invokeMethod(
        this, [text = message.toStdString()] { throw Exception(text); }, Qt::QueuedConnection);
}

}  // namespace korvanix
