#include "ui/tree/ShellNodeModel.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include <QTimer>
#include <QTreeWidget>

#include "fileio/AbsolutePath.h"
#include "fileio/EntryPaths.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ChildUpdate.h"
#include "ui/tree/ShellDesktop.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellIcons.h"
#include "ui/tree/ShellNameOrder.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

namespace {

TShellIconKind IconKindOf(const TShellEntry& entry) {
    if (!entry.desktopKind)
        return EntryIconKind(entry.isFolder, entry.displayName);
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
        return ShellEntryLess(a.isFolder, a.displayName, b.isFolder, b.displayName);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), less))
        std::sort(entries.begin(), entries.end(), less);
}

TShellTreeNode* NewChildNode(TShellFolder* parent, const TShellEntry& entry) {
    auto folder =
        std::make_unique<TShellFolder>(parent, entry.name, entry.displayName, TShellFolder::KindOf(entry.isFolder));
    // A folder shows its expand button until its probe says it holds nothing.
    return new TShellTreeNode(std::move(folder), IconKindOf(entry), entry.isFolder);
}

}  // namespace

TShellNodeModel::TShellNodeModel(QTreeWidget& tree, TAdmits admits, TKeepSelection keepSelection)
    : tree_(tree),
      admits_(std::move(admits)),
      keepSelection_(std::move(keepSelection)),
      listing_(this,
               [this](const QString& folder, const TFolderId& id, std::optional<std::vector<TShellEntry>> entries) {
                   Listed(folder, id, std::move(entries));
               }),
      probes_(this, [this](const std::shared_ptr<void>& ticket, const TFolderProbe& probe) { Probed(ticket, probe); }) {
    connect(&tree_, &QTreeWidget::itemExpanded, this, &TShellNodeModel::Expanded);
    connect(&tree_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (TShellTreeNode* node = AsShellNode(item))
            node->Closed();
    });
}

// The top node opens like any folder: its children are read away from the
// window thread, so a stalled volume never holds up the window's start. Its
// identity comes with that reading.
void TShellNodeModel::SetRootFolder(const QString& folder) {
    rootFolder_ = AbsolutePath(FileNameByteString(folder));
    while (rootFolder_.size() > 1 && rootFolder_.back() == '/')
        rootFolder_.pop_back();
}

TShellTreeNode* TShellNodeModel::MakeTopNode() const {
    if (rootFolder_.empty()) {
        auto desktop = std::make_unique<TShellFolder>(nullptr, std::string(), QString::fromLatin1(kDesktopDisplayName),
                                                      TShellFolder::TKind::Desktop);
        return new TShellTreeNode(std::move(desktop), TShellIconKind::Desktop, true);
    }
    auto root = std::make_unique<TShellFolder>(
        nullptr, rootFolder_, FileNameFromByteString(EntryNameOfPath(rootFolder_)), TShellFolder::TKind::Folder);
    return new TShellTreeNode(std::move(root), TShellIconKind::Folder, true);
}

TShellTreeNode* TShellNodeModel::NodeOf(const QPersistentModelIndex& index) const {
    return index.isValid() ? AsShellNode(tree_.itemFromIndex(index)) : nullptr;
}

QTreeWidgetItem* TShellNodeModel::FindNode(const QString& path) const {
    for (int i = 0; i < tree_.topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(tree_.topLevelItem(i), path))
            return found;
    return nullptr;
}

// ---- first listing ----

// The first listing of an opened folder is read away from the window thread,
// as any later one is: the node opens at once with its busy marker, and its
// children arrive through the same update. A reading that never comes (no
// worker thread to be had) leaves the node closed and still to be listed.
void TShellNodeModel::StartListing(TShellTreeNode* node) {
    if (node->BeingListed())
        return;
    node->SetBeingListed(true);
    const QPersistentModelIndex index(tree_.indexFromItem(node));
    listing_.Request(node->Folder()->PathName(), [this, index] {
        TShellTreeNode* listed = NodeOf(index);
        if (listed == nullptr || !listed->BeingListed() || listed->HasPendingChildren())
            return;
        listed->SetBeingListed(false);
        if (listed->childCount() == 0)
            listed->setExpanded(false);
    });
}

// Folders come first among a node's children, so a probe still out is found
// early; a settled listing is looked through once.
bool TShellNodeModel::IsBeingListed(const QTreeWidgetItem* node) {
    if (FolderOf(node) == nullptr)
        return false;
    if (static_cast<const TShellTreeNode*>(node)->BeingListed())
        return true;
    for (int i = 0; i < node->childCount(); ++i)
        if (const TShellTreeNode* child = AsShellNode(node->child(i)); child != nullptr && child->AwaitsProbe())
            return true;
    return false;
}

// ---- probing each folder entry ----

// Each folder entry is probed on its own: one that stalls marks only its own
// row busy, and every other row shows what it holds.
void TShellNodeModel::Probe(const std::vector<TShellTreeNode*>& nodes) {
    for (TShellTreeNode* node : nodes)
        probes_.Probe(node->Folder()->PathName(), node->StartProbe());
}

void TShellNodeModel::Probed(const std::shared_ptr<void>& ticket, const TFolderProbe& probe) {
    TShellTreeNode* node = TShellTreeNode::OfTicket(ticket);
    if (node == nullptr || !node->AwaitsProbe())
        return;
    if (!node->Folder()->FolderId().known)
        node->Folder()->SetFolderId(probe.id);
    node->RenewChildrenMark(probe.hasEntries);
    node->EndProbe(ticket);
    ScheduleProbedWaits();
}

// Once for each burst of probes, not for each: looking whether a node still
// waits goes through its children.
void TShellNodeModel::ScheduleProbedWaits() {
    if (probedWaits_.empty() || probedWaitsDue_)
        return;
    probedWaitsDue_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            probedWaitsDue_ = false;
            RunProbedWaits();
        },
        Qt::QueuedConnection);
}

void TShellNodeModel::WhenProbed(QTreeWidgetItem* node, std::function<void()> then) {
    if (node == nullptr || !IsBeingListed(node) || static_cast<TShellTreeNode*>(node)->BeingListed()) {
        then();
        return;
    }
    probedWaits_.emplace_back(QPersistentModelIndex(tree_.indexFromItem(node)), std::move(then));
}

// What runs may ask for more waits; those are kept for later.
void TShellNodeModel::RunProbedWaits() {
    std::vector<std::function<void()>> due;
    for (auto wait = probedWaits_.begin(); wait != probedWaits_.end();) {
        QTreeWidgetItem* node = wait->first.isValid() ? tree_.itemFromIndex(wait->first) : nullptr;
        if (node == nullptr || !IsBeingListed(node)) {
            due.push_back(std::move(wait->second));
            wait = probedWaits_.erase(wait);
        } else {
            ++wait;
        }
    }
    for (auto& then : due)
        then();
}

void TShellNodeModel::Expand(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node != nullptr && node->NeedsListing() && item->isExpanded())
        StartListing(node);
    item->setExpanded(true);  // lists the children through Expanded
}

void TShellNodeModel::Expanded(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node == nullptr)
        return;
    if (node->NeedsListing())
        StartListing(node);
    else if (node->TakeClosed())
        Relist(node);  // opened again: what it holds may have changed meanwhile
    // A node keeps its expand button only while it has children.
    if (node->childCount() == 0 && !node->BeingListed())
        node->setExpanded(false);
}

// A large first listing goes in by batches, each filtered and shown from an
// event of its own; the node stays marked busy until the last. A full update
// of the node meanwhile (a change, F5) takes over and drops what is left.
void TShellNodeModel::ShowFirstListing(TShellTreeNode* node, std::vector<TShellEntry> entries) {
    if (entries.size() <= kListingBatch) {
        UpdateChildren(node, std::move(entries));
        return;
    }
    PutInFolderOrder(entries);
    node->SetPendingChildren(std::move(entries));
    ShowNextBatch(QPersistentModelIndex(tree_.indexFromItem(node)));
}

void TShellNodeModel::ShowNextBatch(const QPersistentModelIndex& index) {
    TShellTreeNode* node = NodeOf(index);
    if (node == nullptr || !node->HasPendingChildren())
        return;
    // Each batch in order, and every one after the ones before.
    QList<QTreeWidgetItem*> batch;
    std::vector<TShellTreeNode*> folders;
    // The pending entries were put in order as they came.
    for (const TShellEntry& entry : Admitted(node->Folder(), node->TakePendingChildren(kListingBatch))) {
        TShellTreeNode* child = NewChildNode(node->Folder(), entry);
        if (entry.isFolder)
            folders.push_back(child);
        batch << child;
    }
    node->addChildren(batch);
    Probe(folders);
    if (node->HasPendingChildren()) {
        QTimer::singleShot(0, this, [this, index] { ShowNextBatch(index); });
        return;
    }
    node->ChildrenListed();
    if (node->childCount() == 0)
        node->setExpanded(false);
}

// ---- listing again ----

void TShellNodeModel::Relist(QTreeWidgetItem* node, std::function<void()> applied) {
    RelistBranch(node, std::move(applied), std::make_shared<std::vector<TFolderId>>());
}

void TShellNodeModel::RelistFolder(const QString& path, std::function<void()> applied) {
    if (FindNode(path) != nullptr)
        listing_.Request(path, std::move(applied));
    else if (applied)
        applied();
}

// The folder first; once it is up to date, each expanded folder still below
// it, and so on down: a sub-folder that went with the change is never read.
// Each folder is read once however often it shows in the branch.
void TShellNodeModel::RelistBranch(QTreeWidgetItem* node, std::function<void()> applied,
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
    const QPersistentModelIndex index(tree_.indexFromItem(node));
    listing_.Request(folder->PathName(), [this, index, applied = std::move(applied), seen] {
        QTreeWidgetItem* updated = index.isValid() ? tree_.itemFromIndex(index) : nullptr;
        if (applied)
            WhenProbed(updated, applied);
        if (updated == nullptr)
            return;
        std::vector<QPersistentModelIndex> expanded;
        for (int i = 0; i < updated->childCount(); ++i)
            if (updated->child(i)->isExpanded())
                expanded.emplace_back(tree_.indexFromItem(updated->child(i)));
        for (const QPersistentModelIndex& child : expanded)
            if (child.isValid())
                RelistBranch(tree_.itemFromIndex(child), {}, seen);
    });
}

// A folder that cannot be read any more holds nothing, as a fresh listing
// of it would show. Every node showing the folder is brought up to date: in
// place where it is open (or is the very node read), else marked to be
// listed afresh when opened.
void TShellNodeModel::Listed(const QString& folder, const TFolderId& id,
                             std::optional<std::vector<TShellEntry>> entries) {
    const std::vector<QPersistentModelIndex> showing = NodesShowing(folder, id);
    std::vector<TShellEntry> listed = entries ? std::move(*entries) : std::vector<TShellEntry>();
    for (size_t i = 0; i < showing.size(); ++i) {
        TShellTreeNode* node = NodeOf(showing[i]);
        if (node == nullptr || (node->NeedsListing() && !node->BeingListed()) || node->TakePassNextListing())
            continue;
        if (!node->Folder()->FolderId().known)
            node->Folder()->SetFolderId(id);
        // The last node to show the listing takes it; each one before, a copy.
        auto share = [&] { return i + 1 == showing.size() ? std::move(listed) : listed; };
        if (node->BeingListed() && node->childCount() == 0)
            ShowFirstListing(node, share());
        else if (node->isExpanded() || node->Folder()->PathName() == folder)
            UpdateChildren(node, share());
        else
            node->Closed();
    }
}

// The folder nodes that show the folder read at this path: those with its
// identity, or with its path where either identity is unknown.
std::vector<QPersistentModelIndex> TShellNodeModel::NodesShowing(const QString& folder, const TFolderId& id) const {
    std::vector<QPersistentModelIndex> found;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = 0; i < tree_.topLevelItemCount(); ++i)
        pending.push_back(tree_.topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        const TShellFolder* shown = FolderOf(item);
        if (shown == nullptr || !shown->HasFolderObject())
            continue;
        const TFolderId& own = shown->FolderId();
        const bool same = id.known && own.known ? own == id : shown->PathName() == folder;
        if (same)
            found.emplace_back(tree_.indexFromItem(item));
        for (int i = 0; i < item->childCount(); ++i)
            pending.push_back(item->child(i));
    }
    return found;
}

// ---- putting a listing into the nodes ----

// The entries the filter keeps, in the order given.
std::vector<TShellEntry> TShellNodeModel::Admitted(TShellFolder* parent, std::vector<TShellEntry> entries) {
    std::vector<TShellEntry> kept;
    kept.reserve(entries.size());
    for (TShellEntry& entry : entries) {
        TShellFolder candidate(parent, entry.name, entry.displayName, TShellFolder::KindOf(entry.isFolder));
        if (admits_(&candidate))
            kept.push_back(std::move(entry));
    }
    return kept;
}

// The entries the filter keeps, in the order of the folder's nodes; the
// desktop's keep their own order.
std::vector<TShellEntry> TShellNodeModel::AdmittedInOrder(TShellFolder* parent, std::vector<TShellEntry> entries) {
    std::vector<TShellEntry> kept = Admitted(parent, std::move(entries));
    if (parent->Kind() == TShellFolder::TKind::Desktop)
        return kept;
    PutInFolderOrder(kept);
    return kept;
}

// Nodes that stay keep their place, their children and their expansion; a
// node renamed in place since the folder was last listed, and so out of
// order, is taken out and put back where it belongs. Only what changed
// touches the view: new nodes go in by runs, vanished ones leave by runs.
void TShellNodeModel::UpdateChildren(TShellTreeNode* node, std::vector<TShellEntry> listed) {
    const std::vector<TShellEntry> entries = AdmittedInOrder(node->Folder(), std::move(listed));
    std::unordered_map<std::string, int> rankOf;
    rankOf.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        rankOf.emplace(entries[i].name, static_cast<int>(i));

    std::vector<int> rankOfChild;
    rankOfChild.reserve(size_t(node->childCount()));
    for (int i = 0; i < node->childCount(); ++i) {
        const TShellFolder* folder = FolderOf(node->child(i));
        const auto rank = folder ? rankOf.find(folder->Name()) : rankOf.end();
        const bool listedAlike = rank != rankOf.end() && entries[size_t(rank->second)].isFolder == folder->IsFolder();
        rankOfChild.push_back(listedAlike ? rank->second : kGone);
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

    keepSelection_(node, [&] {
        bool selectionLost = false;
        for (const auto& [child, expanded] : outOfOrder) {
            selectionLost = selectionLost || IsInBranch(tree_.currentItem(), child);
            node->takeChild(node->indexOfChild(child));
        }
        if (!gone.isEmpty()) {
            selectionLost = selectionLost || std::any_of(gone.begin(), gone.end(), [this](QTreeWidgetItem* child) {
                                return IsInBranch(tree_.currentItem(), child);
                            });
            RemoveChildren(node, gone);
        }
        int position = 0;
        QList<QTreeWidgetItem*> run;
        std::vector<TShellTreeNode*> folders;  // to probe: new ones, and those not listed yet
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
            } else if (shown != nullptr) {
                run << shown;
            } else {
                shown = NewChildNode(node->Folder(), entry);
                run << shown;
            }
            if (auto* child = static_cast<TShellTreeNode*>(shown); entry.isFolder && child->NeedsProbe())
                folders.push_back(child);
        }
        insertRun();
        Probe(folders);
        ScheduleProbedWaits();  // a node waited for may have left with its probes
        for (const auto& [child, expanded] : outOfOrder)
            if (expanded)
                child->setExpanded(true);
        node->ChildrenListed();
        if (node->childCount() == 0)
            node->setExpanded(false);
        return selectionLost;
    });
}

// Contiguous runs leave the model in one step each, from the last one up.
void TShellNodeModel::RemoveChildren(QTreeWidgetItem* node, const QSet<QTreeWidgetItem*>& gone) {
    const QModelIndex parent = tree_.indexFromItem(node);
    for (int last = node->childCount() - 1; last >= 0; --last) {
        if (!gone.contains(node->child(last)))
            continue;
        int first = last;
        while (first > 0 && gone.contains(node->child(first - 1)))
            --first;
        tree_.model()->removeRows(first, last - first + 1, parent);
        last = first;
    }
}

}  // namespace korvanix
