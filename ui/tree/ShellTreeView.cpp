#include "ShellTreeView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include "ShellDesktop.h"
#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellItemDelegate.h"
#include "ShellNameOrder.h"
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
    return EntryIconKind(folder.IsFolder(), folder.DisplayName());
}

// A folder's children mark is whether it holds anything visible at all.
TShellTreeNode* MakeChildNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon) {
    bool mark = false;
    if (folder->HasFolderObject()) {
        const TFolderProbe probe = ProbeFolder(folder->PathName());
        mark = probe.hasEntries;
        folder->SetFolderId(probe.id);
    }
    return new TShellTreeNode(std::move(folder), icon, mark);
}

bool AnyPathBelow(const QSet<QString>& paths, const QString& folder) {
    return std::any_of(paths.begin(), paths.end(), [&](const QString& path) { return IsPathBelow(path, folder); });
}

}  // namespace

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeWidget(parent),
      notifier_(this, [this](const QStringList&) { ChangeReported(); }),
      listing_(this,
               [this](const QString& folder, const TFolderId& id, std::optional<std::vector<TShellEntry>> entries) {
                   Listed(folder, id, std::move(entries));
               }) {
    // A burst of changes (a copy of many files, a lock file touched again and
    // again) costs one reading of the folder per pause, not one per change.
    changePause_.setSingleShot(true);
    changePause_.setInterval(kChangePauseMs);
    connect(&changePause_, &QTimer::timeout, this, [this] {
        if (watchedNode_.isValid() && watchedNode_ == changedNode_)
            Relist(itemFromIndex(watchedNode_));
    });
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new TShellItemDelegate(this));
    SizeColumnToContents();
    viewport()->setMouseTracking(true);  // hints follow the node under the pointer
    // The selection is highlighted only while the tree has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::NodeExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (TShellTreeNode* node = AsShellNode(item))
            node->Closed();
    });
}

TShellTreeView::~TShellTreeView() {
    notifier_.Stop();
    report_.HoldForever();
    OnChange = nullptr;
    OnFailure = nullptr;
    OnAddFolder = nullptr;
}

void TShellTreeView::Build() {
    built_ = true;
    notifier_.Stop();
    {
        TSelectionReport::Nested nested(report_);
        {
            TSelectionReport::Held held(report_);
            clear();
        }
        TShellTreeNode* top = MakeTopNode();
        addTopLevelItem(top);
        ExpandNode(top);
        setCurrentItem(top);
    }
    FlushChange();
}

void TShellTreeView::SetRootFolder(const QString& folder) {
    rootFolder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Build();
}

TShellTreeNode* TShellTreeView::MakeTopNode() const {
    if (rootFolder_.isEmpty()) {
        auto desktop = std::make_unique<TShellFolder>(nullptr, QString(), QString::fromLatin1(kDesktopDisplayName),
                                                      TShellFolder::TKind::Desktop);
        return new TShellTreeNode(std::move(desktop), TShellIconKind::Desktop, true);
    }
    const QString name = QFileInfo(rootFolder_).fileName();
    auto root = std::make_unique<TShellFolder>(nullptr, rootFolder_, name.isEmpty() ? rootFolder_ : name,
                                               TShellFolder::TKind::Folder);
    return MakeChildNode(std::move(root), TShellIconKind::Folder);
}

QTreeWidgetItem* TShellTreeView::SelectedNode() const {
    if (menuNode_.isValid())
        return itemFromIndex(menuNode_);
    return currentItem();
}

TShellTreeNode* TShellTreeView::NodeAt(const QModelIndex& index) const {
    return AsShellNode(itemFromIndex(index));
}

TShellFolder* TShellTreeView::SelectedFolder() const {
    return FolderOf(SelectedNode());
}

QString TShellTreeView::Path() const {
    return PathOf(SelectedNode());
}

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
        auto folder =
            std::make_unique<TShellFolder>(desktop, entry.path, entry.displayName, TShellFolder::TKind::Folder);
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
    std::vector<TShellTreeNode*> nodes;
    for (const TShellEntry& entry : AdmittedInOrder(parent, std::move(*entries))) {
        auto folder =
            std::make_unique<TShellFolder>(parent, entry.name, entry.name, TShellFolder::KindOf(entry.isFolder));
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
    else if (node->TakeClosed() && rebuilding_ == 0)
        Relist(node);  // opened again: what it holds may have changed meanwhile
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
    const TRebuilding rebuilding(rebuilding_);
    {
        TSelectionReport::Nested nested(report_);
        BusyAndFrozen busy(this);
        QTreeWidgetItem* replacement = nullptr;
        bool selectionLost = false;
        {
            // Removing a node below the selected one may drop the selection
            // without any report of it; look rather than wait for one.
            const bool selectionInBranch = IsInBranch(currentItem(), old);
            TSelectionReport::Held held(report_);
            const std::optional<TOpenEdit> openEdit = SuspendEdit(old);
            replacement = new TShellTreeNode(std::make_unique<TShellFolder>(*old->Folder()), old->IconKind(), true);
            ReplaceNode(old, replacement);
            ListChildren(replacement);
            ExpandAgain(replacement, expandedPaths, selectedPath.value_or(QString()));
            selectionLost = selectionInBranch || report_.MovedWhileHeld();
            if (openEdit)
                ResumeEdit(*openEdit, replacement);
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

void TShellTreeView::ChangeReported() {
    if (changePause_.isActive() && changedNode_ == watchedNode_)
        return;  // the refresh to come shows this change too
    changedNode_ = watchedNode_;
    changePause_.start();
}

// ---- selection ----

void TShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (report_.NoteMove())
        SelectionMoved();
}

void TShellTreeView::SelectionMoved() {
    const bool watching = notifier_.Watch(PathOf(currentItem()));
    watchedNode_ = watching ? QPersistentModelIndex(currentIndex()) : QPersistentModelIndex();
    if (report_.MarkPending())
        FlushChange();
}

void TShellTreeView::FlushChange() {
    while (report_.TakePending())
        if (OnChange)
            OnChange(this, currentItem());
}

bool TShellTreeView::event(QEvent* event) {
    bool handled = false;
    {
        TSelectionReport::Nested nested(report_);
        handled = QTreeWidget::event(event);
    }
    FlushChange();
    return handled;
}

bool TShellTreeView::viewportEvent(QEvent* event) {
    bool handled = false;
    {
        TSelectionReport::Nested nested(report_);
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

}  // namespace korvanix
