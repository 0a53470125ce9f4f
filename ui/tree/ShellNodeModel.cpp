#include "ui/tree/ShellNodeModel.h"

#include <malloc.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>

#include <QTimer>
#include <QTreeView>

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

TShellIconKind DesktopIconKind(TDesktopEntryKind kind) {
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

// A large listing's entries are let go of away from the window thread, and
// the room the allocator keeps of what was freed, scattered among what
// stays, goes back to the system then too.
void FreeApart(TPackedEntries entries) {
    try {
        std::thread([doomed = std::move(entries)]() mutable {
            TPackedEntries gone = std::move(doomed);
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: they go here.
    }
}

// For each child of the node, the rank of the entry listed alike (the same
// name and kind), or kGone. Children and entries come in the folder's order,
// so the entry after the last one found is tried first; a child out of its
// order (renamed in place) is looked for among the ordered entries. The
// desktop's few entries keep their own order and are looked through.
std::vector<int> RanksOfChildren(const TShellTreeNode& node, const TPackedEntries& entries) {
    const bool ordered = node.Kind() != TShellFolder::TKind::Desktop;
    const std::size_t count = entries.Size();
    auto findAlike = [&](const TShellTreeNode& child) {
        const auto alike = [&](std::size_t at) {
            return entries.IsFolder(at) == child.IsFolder() && entries.Name(at) == child.Name();
        };
        if (!ordered) {
            std::size_t at = 0;
            while (at < count && !alike(at))
                ++at;
            return at;
        }
        std::size_t low = 0;
        std::size_t high = count;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (ShellNameBytesLess(entries.IsFolder(middle), entries.Name(middle), child.IsFolder(), child.Name()))
                low = middle + 1;
            else
                high = middle;
        }
        return low < count && alike(low) ? low : count;
    };
    std::vector<int> ranks;
    ranks.reserve(std::size_t(node.ChildCount()));
    std::size_t next = 0;
    for (int i = 0; i < node.ChildCount(); ++i) {
        const TShellTreeNode& child = *node.Child(i);
        std::size_t found = count;
        if (next < count && entries.IsFolder(next) == child.IsFolder() && entries.Name(next) == child.Name())
            found = next;
        else
            found = findAlike(child);
        if (found == count) {
            ranks.push_back(kGone);
            continue;
        }
        ranks.push_back(static_cast<int>(found));
        next = found + 1;
    }
    return ranks;
}

// A folder shows its expand button until its probe says it holds nothing.
// An entry of a folder is shown by its name's decoding; the desktop's own
// entries by their labels.
std::unique_ptr<TShellTreeNode> NewChildNode(TShellTreeNode* parent, const TPackedEntries& entries, std::size_t at) {
    const bool isFolder = entries.IsFolder(at);
    const TShellFolder::TKind kind = TShellFolder::KindOf(isFolder);
    const std::string_view name = entries.Name(at);
    if (const TShellEntry* labelled = entries.Labelled(at); labelled != nullptr && labelled->desktopKind)
        return std::make_unique<TShellTreeNode>(parent, name, labelled->label, kind,
                                                DesktopIconKind(*labelled->desktopKind), isFolder);
    return std::make_unique<TShellTreeNode>(parent, name, kind, EntryIconKind(isFolder, FileNameFromByteString(name)),
                                            isFolder);
}

}  // namespace

TShellNodeModel::TShellNodeModel(QTreeView& view, TAdmits admits, TKeepSelection keepSelection)
    : view_(view),
      admits_(std::move(admits)),
      keepSelection_(std::move(keepSelection)),
      listing_(this, [this](const QString& folder, const TFolderId& id,
                            std::optional<TPackedEntries> entries) { Listed(folder, id, std::move(entries)); }),
      probes_(this, [this](const std::shared_ptr<void>& ticket, const TFolderProbe& probe) { Probed(ticket, probe); }) {
    connect(&view_, &QTreeView::expanded, this, [this](const QModelIndex& index) { Expanded(NodeAt(index)); });
    connect(&view_, &QTreeView::collapsed, this, [](const QModelIndex& index) {
        if (TShellTreeNode* node = NodeAt(index))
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

std::unique_ptr<TShellTreeNode> TShellNodeModel::MakeTopNode() const {
    if (rootFolder_.empty())
        return std::make_unique<TShellTreeNode>(nullptr, std::string(), QString::fromLatin1(kDesktopDisplayName),
                                                TShellFolder::TKind::Desktop, TShellIconKind::Desktop, true);
    return std::make_unique<TShellTreeNode>(nullptr, rootFolder_, FileNameFromByteString(EntryNameOfPath(rootFolder_)),
                                            TShellFolder::TKind::Folder, TShellIconKind::Folder, true);
}

TShellTreeNode* TShellNodeModel::NodeOf(const QPersistentModelIndex& index) {
    return index.isValid() ? NodeAt(index) : nullptr;
}

bool TShellNodeModel::IsExpanded(const TShellTreeNode* node) const {
    return view_.isExpanded(IndexOf(node));
}

void TShellNodeModel::Collapse(const TShellTreeNode* node) {
    view_.setExpanded(IndexOf(node), false);
}

// ---- first listing ----

// The first listing of an opened folder is read away from the window thread,
// as any later one is: the node opens at once with its busy marker, and its
// children arrive through the same update. A reading that never comes (no
// worker thread to be had) leaves the node closed and still to be listed.
void TShellNodeModel::StartListing(TShellTreeNode* node) {
    if (node->BeingListed())
        return;
    SetBeingListed(node, true);
    const QPersistentModelIndex index(IndexOf(node));
    listing_.Request(node->PathName(), [this, index] {
        TShellTreeNode* listed = NodeOf(index);
        if (listed == nullptr || !listed->BeingListed() || listed->HasPendingChildren())
            return;
        SetBeingListed(listed, false);
        if (listed->ChildCount() == 0)
            Collapse(listed);
    });
}

void TShellNodeModel::SetBeingListed(TShellTreeNode* node, bool listing) {
    if (node->SetBeingListed(listing))
        Changed(node);
}

// Folders come first among a node's children, so a probe still out is found
// early; a settled listing is looked through once.
bool TShellNodeModel::IsBeingListed(const TShellTreeNode* node) {
    if (node == nullptr)
        return false;
    if (node->BeingListed())
        return true;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (node->Child(i)->AwaitsProbe())
            return true;
    return false;
}

// ---- probing each folder entry ----

// Each folder entry is probed on its own: one that stalls marks only its own
// row busy, and every other row shows what it holds.
void TShellNodeModel::Probe(const std::vector<TShellTreeNode*>& nodes) {
    for (TShellTreeNode* node : nodes)
        probes_.Probe(node->PathName(), node->StartProbe());
}

void TShellNodeModel::Probed(const std::shared_ptr<void>& ticket, const TFolderProbe& probe) {
    TShellTreeNode* node = TShellTreeNode::OfTicket(ticket);
    if (node == nullptr || !node->AwaitsProbe())
        return;
    if (!node->FolderId().known)
        node->SetFolderId(probe.id);
    const bool markChanged = node->RenewChildrenMark(probe.hasEntries);
    bool busyChanged = false;
    node->EndProbe(ticket, &busyChanged);
    if (markChanged || busyChanged)
        Changed(node, markChanged);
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

void TShellNodeModel::WhenProbed(TShellTreeNode* node, std::function<void()> then) {
    if (node == nullptr || !IsBeingListed(node) || node->BeingListed()) {
        then();
        return;
    }
    probedWaits_.emplace_back(QPersistentModelIndex(IndexOf(node)), std::move(then));
}

// What runs may ask for more waits; those are kept for later.
void TShellNodeModel::RunProbedWaits() {
    std::vector<std::function<void()>> due;
    for (auto wait = probedWaits_.begin(); wait != probedWaits_.end();) {
        TShellTreeNode* node = NodeOf(wait->first);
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

void TShellNodeModel::Expand(TShellTreeNode* node) {
    if (node == nullptr)
        return;
    if (node->NeedsListing() && IsExpanded(node))
        StartListing(node);
    view_.setExpanded(IndexOf(node), true);  // lists the children through Expanded
}

void TShellNodeModel::Expanded(TShellTreeNode* node) {
    if (node == nullptr)
        return;
    if (node->NeedsListing())
        StartListing(node);
    else if (node->TakeClosed())
        Relist(node);  // opened again: what it holds may have changed meanwhile
    // A node keeps its expand button only while it has children.
    if (node->ChildCount() == 0 && !node->BeingListed())
        Collapse(node);
}

// A large first listing goes in by batches, each filtered and shown from an
// event of its own; the node stays marked busy until the last. A full update
// of the node meanwhile (a change, F5) takes over and drops what is left.
void TShellNodeModel::ShowFirstListing(TShellTreeNode* node, TPackedEntries entries) {
    if (entries.Size() <= kListingBatch) {
        UpdateChildren(node, std::move(entries));
        return;
    }
    node->SetPendingChildren(std::move(entries));
    ShowNextBatch(QPersistentModelIndex(IndexOf(node)));
}

void TShellNodeModel::ShowNextBatch(const QPersistentModelIndex& index) {
    TShellTreeNode* node = NodeOf(index);
    if (node == nullptr || !node->HasPendingChildren())
        return;
    // Each batch in order, and every one after the ones before.
    std::vector<std::unique_ptr<TShellTreeNode>> batch;
    std::vector<TShellTreeNode*> folders;
    const TPackedEntries admitted = Admitted(node, node->TakePendingChildren(kListingBatch));
    for (std::size_t at = 0; at < admitted.Size(); ++at) {
        batch.push_back(NewChildNode(node, admitted, at));
        if (admitted.IsFolder(at))
            folders.push_back(batch.back().get());
    }
    InsertChildren(node, node->ChildCount(), std::move(batch));
    Probe(folders);
    if (node->HasPendingChildren()) {
        QTimer::singleShot(0, this, [this, index] { ShowNextBatch(index); });
        return;
    }
    FreeApart({});  // and what the batches freed on the way
    ChildrenListed(node);
}

// The node's children are all there: its busy marker goes, and a node left
// with none closes.
void TShellNodeModel::ChildrenListed(TShellTreeNode* node) {
    const bool wasBusy = node->ShowsBusy();
    const bool hadMark = node->HasChildrenMark();
    node->ChildrenListed();
    const bool markChanged = hadMark != node->HasChildrenMark();
    if (markChanged || wasBusy != node->ShowsBusy())
        Changed(node, markChanged);
    if (node->ChildCount() == 0)
        Collapse(node);
}

// ---- listing again ----

void TShellNodeModel::Relist(TShellTreeNode* node, std::function<void()> applied) {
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
void TShellNodeModel::RelistBranch(TShellTreeNode* node, std::function<void()> applied,
                                   std::shared_ptr<std::vector<TFolderId>> seen) {
    const bool repeated = node != nullptr && node->FolderId().known &&
                          std::find(seen->begin(), seen->end(), node->FolderId()) != seen->end();
    if (node == nullptr || !node->HasFolderObject() || repeated) {
        if (applied)
            applied();
        return;
    }
    seen->push_back(node->FolderId());
    const QPersistentModelIndex index(IndexOf(node));
    listing_.Request(node->PathName(), [this, index, applied = std::move(applied), seen] {
        TShellTreeNode* updated = NodeOf(index);
        if (applied)
            WhenProbed(updated, applied);
        if (updated == nullptr)
            return;
        std::vector<QPersistentModelIndex> expanded;
        for (int i = 0; i < updated->ChildCount(); ++i)
            if (const TShellTreeNode* child = updated->Child(i); child->IsFolder() && IsExpanded(child))
                expanded.emplace_back(IndexOf(child));
        for (const QPersistentModelIndex& child : expanded)
            if (child.isValid())
                RelistBranch(NodeOf(child), {}, seen);
    });
}

// A folder that cannot be read any more holds nothing, as a fresh listing
// of it would show. Every node showing the folder is brought up to date: in
// place where it is open (or is the very node read), else marked to be
// listed afresh when opened.
void TShellNodeModel::Listed(const QString& folder, const TFolderId& id, std::optional<TPackedEntries> entries) {
    const std::vector<QPersistentModelIndex> showing = NodesShowing(folder, id);
    TPackedEntries listed = entries ? std::move(*entries) : TPackedEntries();
    for (size_t i = 0; i < showing.size(); ++i) {
        TShellTreeNode* node = NodeOf(showing[i]);
        if (node == nullptr || (node->NeedsListing() && !node->BeingListed()) || node->TakePassNextListing())
            continue;
        if (!node->FolderId().known)
            node->SetFolderId(id);
        // The last node to show the listing takes it; each one before, a copy.
        auto share = [&] { return i + 1 == showing.size() ? std::move(listed) : listed; };
        if (node->BeingListed() && node->ChildCount() == 0)
            ShowFirstListing(node, share());
        else if (IsExpanded(node) || node->PathName() == folder)
            UpdateChildren(node, share());
        else
            node->Closed();
    }
}

// The folder nodes that show the folder read at this path: those with its
// identity, or with its path where either identity is unknown.
std::vector<QPersistentModelIndex> TShellNodeModel::NodesShowing(const QString& folder, const TFolderId& id) const {
    std::vector<QPersistentModelIndex> found;
    std::vector<TShellTreeNode*> pending;
    if (Top() != nullptr)
        pending.push_back(Top());
    while (!pending.empty()) {
        TShellTreeNode* node = pending.back();
        pending.pop_back();
        const TFolderId& own = node->FolderId();
        const bool same = id.known && own.known ? own == id : node->PathName() == folder;
        if (same)
            found.emplace_back(IndexOf(node));
        for (int i = 0; i < node->ChildCount(); ++i)
            if (TShellTreeNode* child = node->Child(i); child->HasFolderObject())
                pending.push_back(child);
    }
    return found;
}

// ---- putting a listing into the nodes ----

// The entries the filter keeps, in the order given: a reading comes in the
// order of the folder's nodes already (ShellBackgroundListing.h).
// Those kept move up in place, so that a large listing is not held twice.
TPackedEntries TShellNodeModel::Admitted(TShellTreeNode* parent, TPackedEntries entries) {
    entries.KeepIf([this, parent, &entries](std::size_t at) {
        const TShellFolder::TKind kind = TShellFolder::KindOf(entries.IsFolder(at));
        const TShellEntry* labelled = entries.Labelled(at);
        return labelled != nullptr && labelled->desktopKind
                   ? Admits(TShellFolder(parent, entries.Name(at), labelled->label, kind))
                   : Admits(TShellFolder(parent, entries.Name(at), kind));
    });
    return entries;
}

bool TShellNodeModel::Admits(TShellFolder&& candidate) {
    return admits_(&candidate);
}

// Nodes that stay keep their place, their children and their expansion; a
// node renamed in place since the folder was last listed, and so out of
// order, is moved to where it belongs, keeping all of that too. Only what
// changed touches the view: new nodes go in by runs, vanished ones leave by
// runs.
void TShellNodeModel::UpdateChildren(TShellTreeNode* node, TPackedEntries listed) {
    TPackedEntries entries = Admitted(node, std::move(listed));
    const TChildUpdate update = PlanChildUpdate(RanksOfChildren(*node, entries), entries.Size());
    std::vector<TShellTreeNode*> shownBy(entries.Size(), nullptr);  // by rank: the old node showing it
    for (size_t rank = 0; rank < entries.Size(); ++rank)
        if (update.order[rank] != kGone)
            shownBy[rank] = node->Child(update.order[rank]);
    std::unordered_set<const TShellTreeNode*> gone;
    for (const int index : update.removed)
        gone.insert(node->Child(index));
    std::unordered_set<const TShellTreeNode*> moved;
    for (const int index : update.moved)
        moved.insert(node->Child(index));

    keepSelection_(node, [&] {
        const TShellTreeNode* current = NodeAt(view_.currentIndex());
        const bool selectionLost = std::any_of(
            gone.begin(), gone.end(), [current](const TShellTreeNode* child) { return IsInBranch(current, child); });
        RemoveGone(node, gone);
        // The moved nodes wait at the end, so that those staying lead in
        // their order; each then goes to its place as its rank comes.
        for (const TShellTreeNode* child : moved)
            MoveChild(node, child->Row(), node->ChildCount() - 1);
        int position = 0;
        std::vector<std::unique_ptr<TShellTreeNode>> run;
        std::vector<TShellTreeNode*> folders;  // to probe: new ones, and those not listed yet
        auto insertRun = [&] {
            const int count = static_cast<int>(run.size());
            InsertChildren(node, position, std::move(run));
            run.clear();
            position += count;
        };
        for (size_t rank = 0; rank < entries.Size(); ++rank) {
            TShellTreeNode* shown = shownBy[rank];
            const bool isFolder = entries.IsFolder(rank);
            if (shown == nullptr) {
                run.push_back(NewChildNode(node, entries, rank));
                shown = run.back().get();
            } else {
                insertRun();
                if (moved.count(shown) != 0)
                    MoveChild(node, shown->Row(), position);
                ++position;
            }
            if (isFolder && shown->NeedsProbe())
                folders.push_back(shown);
        }
        insertRun();
        Probe(folders);
        ScheduleProbedWaits();  // a node waited for may have left with its probes
        ChildrenListed(node);
        return selectionLost;
    });
    if (entries.Size() > kListingBatch)
        FreeApart(std::move(entries));
}

// Contiguous runs leave the model in one step each, from the last one up.
void TShellNodeModel::RemoveGone(TShellTreeNode* node, const std::unordered_set<const TShellTreeNode*>& gone) {
    if (gone.empty())
        return;
    for (int last = node->ChildCount() - 1; last >= 0; --last) {
        if (gone.count(node->Child(last)) == 0)
            continue;
        int first = last;
        while (first > 0 && gone.count(node->Child(first - 1)) != 0)
            --first;
        RemoveChildren(node, first, last - first + 1);
        last = first;
    }
}

}  // namespace korvanix
