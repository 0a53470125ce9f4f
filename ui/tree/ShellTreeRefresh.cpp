// Listing a folder: on its first opening, and again: when its watch reports a change, at the user's
// wish (F5 re-lists the selected folder, or the folder of the selected file),
// when a folder is opened again, so that entries made since it was first
// listed show, and after a paste, so that the copies show. The folder is read
// away from the window thread; the window thread only brings the node's
// children up to date with what was read.
#include <algorithm>
#include <memory>

#include <QKeyEvent>
#include <QTimer>

#include "ChildUpdate.h"
#include "ShellIcons.h"
#include "ShellNameOrder.h"
#include "ShellTreeNode.h"
#include "ShellTreeView.h"

namespace korvanix {

namespace {

QString DisplayNameOf(const TShellEntry& entry) {
    return entry.displayName.isEmpty() ? entry.name : entry.displayName;
}

TShellIconKind IconKindOf(const TShellEntry& entry) {
    if (!entry.desktopKind)
        return EntryIconKind(entry.isFolder, entry.name);
    switch (*entry.desktopKind) {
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

// A reading from the worker comes sorted already: checking costs one
// comparison an entry, sorting a large folder again many.
void PutInFolderOrder(std::vector<TShellEntry>& entries) {
    const auto less = [](const TShellEntry& a, const TShellEntry& b) {
        return ShellEntryLess(a.isFolder, a.name, b.isFolder, b.name);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), less))
        std::sort(entries.begin(), entries.end(), less);
}

TShellTreeNode* NewChildNode(TShellFolder* parent, const TShellEntry& entry) {
    auto folder =
        std::make_unique<TShellFolder>(parent, entry.name, DisplayNameOf(entry), TShellFolder::KindOf(entry.isFolder));
    folder->SetFolderId(entry.id);
    return new TShellTreeNode(std::move(folder), IconKindOf(entry), entry.hasEntries);
}

}  // namespace

void TShellTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem* node = currentItem();
        if (node != nullptr && FolderOf(node) != nullptr && !FolderOf(node)->IsFolder())
            node = node->parent();
        if (node != nullptr)
            Relist(node);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TShellTreeView::Relist(QTreeWidgetItem* node, std::function<void()> applied) {
    RelistBranch(node, std::move(applied), std::make_shared<std::vector<TFolderId>>());
}

// The folder first; once it is up to date, each expanded folder still below
// it, and so on down: a sub-folder that went with the change is never read.
// Each folder is read once however often it shows in the branch.
void TShellTreeView::RelistBranch(QTreeWidgetItem* node, std::function<void()> applied,
                                  std::shared_ptr<std::vector<TFolderId>> seen) {
    const TShellFolder* folder = FolderOf(node);
    const bool repeated = folder != nullptr && folder->FolderId().known &&
                          std::find(seen->begin(), seen->end(), folder->FolderId()) != seen->end();
    if (folder == nullptr || !folder->HasFolderObject() || repeated) {
        if (applied)
            applied();
        return;
    }
    seen->push_back(folder->FolderId());
    const QPersistentModelIndex index(indexFromItem(node));
    listing_.Request(folder->PathName(), [this, index, applied = std::move(applied), seen] {
        if (applied)
            applied();
        if (!index.isValid())
            return;
        QTreeWidgetItem* updated = itemFromIndex(index);
        std::vector<QPersistentModelIndex> expanded;
        for (int i = 0; i < updated->childCount(); ++i)
            if (updated->child(i)->isExpanded())
                expanded.emplace_back(indexFromItem(updated->child(i)));
        for (const QPersistentModelIndex& child : expanded)
            if (child.isValid())
                RelistBranch(itemFromIndex(child), {}, seen);
    });
}

// A folder that cannot be read any more holds nothing, as a fresh listing
// of it would show. Every node showing the folder is brought up to date: in
// place where it is open (or is the very node read), else marked to be
// listed afresh when opened.
void TShellTreeView::Listed(const QString& folder, const TFolderId& id,
                            std::optional<std::vector<TShellEntry>> entries) {
    const std::vector<QPersistentModelIndex> showing = NodesShowing(folder, id);
    const std::vector<TShellEntry> listed = entries ? std::move(*entries) : std::vector<TShellEntry>();
    for (const QPersistentModelIndex& index : showing) {
        TShellTreeNode* node = index.isValid() ? AsShellNode(itemFromIndex(index)) : nullptr;
        if (node == nullptr || (node->NeedsListing() && !node->BeingListed()))
            continue;
        if (node->BeingListed() && node->childCount() == 0)
            ShowFirstListing(node, listed);
        else if (node->isExpanded() || node->Folder()->PathName() == folder)
            UpdateChildren(node, listed);
        else
            node->Closed();
    }
}

// A large first listing goes in by batches, each filtered and shown from an
// event of its own; the node stays marked busy until the last. A full update
// of the node meanwhile (a change, F5) takes over and drops what is left.
void TShellTreeView::ShowFirstListing(TShellTreeNode* node, const std::vector<TShellEntry>& entries) {
    if (entries.size() <= kListingBatch) {
        UpdateChildren(node, entries);
        return;
    }
    std::vector<TShellEntry> ordered = entries;
    PutInFolderOrder(ordered);
    node->SetPendingChildren(std::move(ordered));
    ShowNextBatch(QPersistentModelIndex(indexFromItem(node)));
}

void TShellTreeView::ShowNextBatch(const QPersistentModelIndex& index) {
    TShellTreeNode* node = index.isValid() ? AsShellNode(itemFromIndex(index)) : nullptr;
    if (node == nullptr || !node->HasPendingChildren())
        return;
    // Each batch in order, and every one after the ones before.
    QList<QTreeWidgetItem*> batch;
    for (const TShellEntry& entry : AdmittedInOrder(node->Folder(), node->TakePendingChildren(kListingBatch)))
        batch << NewChildNode(node->Folder(), entry);
    node->addChildren(batch);
    if (node->HasPendingChildren()) {
        QTimer::singleShot(0, this, [this, index] { ShowNextBatch(index); });
        return;
    }
    node->ChildrenListed();
    if (node->childCount() == 0)
        node->setExpanded(false);
}

// The folder nodes that show the folder read at this path: those with its
// identity, or with its path where either identity is unknown.
std::vector<QPersistentModelIndex> TShellTreeView::NodesShowing(const QString& folder, const TFolderId& id) const {
    std::vector<QPersistentModelIndex> found;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < topLevelItemCount(); ++i)
        pending.push_back(topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const TShellFolder* shown = FolderOf(item);
        if (shown == nullptr || !shown->HasFolderObject())
            continue;
        const TFolderId& own = shown->FolderId();
        const bool same = id.known && own.known ? own == id : shown->PathName() == folder;
        if (same)
            found.emplace_back(indexFromItem(item));
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
    return found;
}

// The entries the filter keeps, in the order of the folder's nodes; the
// desktop's keep their own order.
std::vector<TShellEntry> TShellTreeView::AdmittedInOrder(TShellFolder* parent, std::vector<TShellEntry> entries) {
    std::vector<TShellEntry> kept;
    kept.reserve(entries.size());
    for (TShellEntry& entry : entries) {
        TShellFolder candidate(parent, entry.name, DisplayNameOf(entry), TShellFolder::KindOf(entry.isFolder));
        if (Admits(&candidate))
            kept.push_back(std::move(entry));
    }
    if (parent->Kind() == TShellFolder::TKind::Desktop)
        return kept;
    PutInFolderOrder(kept);
    return kept;
}

// Nodes that stay keep their place, their children and their expansion; a
// node renamed in place since the folder was last listed, and so out of
// order, is taken out and put back where it belongs. Only what changed
// touches the view: new nodes go in by runs, vanished ones leave by runs.
void TShellTreeView::UpdateChildren(TShellTreeNode* node, std::vector<TShellEntry> listed) {
    const std::vector<TShellEntry> entries = AdmittedInOrder(node->Folder(), std::move(listed));
    QHash<QString, int> rankOf;
    rankOf.reserve(static_cast<qsizetype>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
        rankOf.insert(entries[i].name, static_cast<int>(i));

    std::vector<int> rankOfChild;
    rankOfChild.reserve(size_t(node->childCount()));
    for (int i = 0; i < node->childCount(); ++i) {
        const TShellFolder* folder = FolderOf(node->child(i));
        const auto rank = folder ? rankOf.constFind(folder->RelativeID()) : rankOf.constEnd();
        const bool listedAlike = rank != rankOf.constEnd() && entries[size_t(*rank)].isFolder == folder->IsFolder();
        rankOfChild.push_back(listedAlike ? *rank : kGone);
    }
    const TChildUpdate update = PlanChildUpdate(rankOfChild, entries.size());
    std::vector<QTreeWidgetItem*> shownBy(entries.size(), nullptr);  // by rank: the old node showing it
    for (size_t rank = 0; rank < entries.size(); ++rank)
        if (update.order[rank] != kGone)
            shownBy[rank] = node->child(update.order[rank]);
    QSet<QTreeWidgetItem*> gone;
    for (const int index : update.removed)
        gone.insert(node->child(index));
    std::vector<std::pair<QTreeWidgetItem*, bool>> outOfOrder;  // with whether it was expanded
    QSet<QTreeWidgetItem*> movedNodes;
    for (const int index : update.moved) {
        outOfOrder.emplace_back(node->child(index), node->child(index)->isExpanded());
        movedNodes.insert(node->child(index));
    }

    const std::optional<QString> selectedPath =
        currentItem() != nullptr ? std::optional<QString>(PathOf(currentItem())) : std::nullopt;
    const QPersistentModelIndex topmost(indexAt(QPoint(0, 0)));
    {
        TSelectionReport::Nested nested(report_);
        bool selectionLost = false;
        {
            // The selection may pass through other nodes while nodes leave;
            // it is put back below rather than reported on the way.
            TSelectionReport::Held held(report_);
            for (const auto& [child, expanded] : outOfOrder) {
                selectionLost = selectionLost || IsInBranch(currentItem(), child);
                node->takeChild(node->indexOfChild(child));
            }
            if (!gone.isEmpty()) {
                selectionLost = selectionLost || std::any_of(gone.begin(), gone.end(), [this](QTreeWidgetItem* child) {
                                    return IsInBranch(currentItem(), child);
                                });
                RemoveChildren(node, gone);
            }
            int position = 0;
            QList<QTreeWidgetItem*> run;
            auto insertRun = [&] {
                if (run.isEmpty())
                    return;
                node->insertChildren(position, run);
                position += static_cast<int>(run.size());
                run.clear();
            };
            for (size_t rank = 0; rank < entries.size(); ++rank) {
                const TShellEntry& entry = entries[rank];
                QTreeWidgetItem* shown = shownBy[rank];
                if (shown != nullptr && !movedNodes.contains(shown)) {
                    insertRun();
                    ++position;
                    static_cast<TShellTreeNode*>(shown)->RenewChildrenMark(entry.hasEntries);
                } else if (shown != nullptr) {
                    run << shown;
                } else {
                    run << NewChildNode(node->Folder(), entry);
                }
            }
            insertRun();
            for (const auto& [child, expanded] : outOfOrder)
                if (expanded)
                    child->setExpanded(true);
            node->ChildrenListed();
            if (node->childCount() == 0)
                node->setExpanded(false);
            selectionLost = selectionLost || report_.MovedWhileHeld();
        }
        if (selectionLost)
            SelectAgain(node, selectedPath ? &*selectedPath : nullptr);
        if (topmost.isValid() && indexAt(QPoint(0, 0)) != topmost)
            scrollTo(topmost, QAbstractItemView::PositionAtTop);
    }
    FlushChange();
}

// Contiguous runs leave the model in one step each, from the last one up.
void TShellTreeView::RemoveChildren(QTreeWidgetItem* node, const QSet<QTreeWidgetItem*>& gone) {
    const QModelIndex parent = indexFromItem(node);
    for (int last = node->childCount() - 1; last >= 0; --last) {
        if (!gone.contains(node->child(last)))
            continue;
        int first = last;
        while (first > 0 && gone.contains(node->child(first - 1)))
            --first;
        model()->removeRows(first, last - first + 1, parent);
        last = first;
    }
}

}  // namespace korvanix
