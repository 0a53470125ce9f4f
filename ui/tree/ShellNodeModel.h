// TShellNodeModel: which nodes the file tree holds (as the item model the
// view shows, TShellItemModel) and how they are listed. It makes the top
// node, lists a node's children on its first opening, and brings the
// children of every node showing a folder up to date when that folder is
// read again. Folders are read away from the window thread; the window
// thread only puts what was read into the nodes. A folder may show in
// several places (the desktop folder at the top and inside home, a folder
// behind a link): a reading reaches every node showing that folder, found by
// the folder's device and inode, never by the first node with its path.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <QPersistentModelIndex>
#include <QString>

#include "ui/tree/ShellBackgroundListing.h"
#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellEntryProbes.h"
#include "ui/tree/ShellItemModel.h"
#include "ui/tree/ShellPackedEntries.h"

class QTreeView;

namespace korvanix {

class TShellFolder;
class TShellTreeNode;

// A first listing longer than this is shown in batches of this many nodes,
// each from an event of its own, so that the window answers in between. The
// view lays out every shown row again after each batch, so batches are not
// made smaller than this: a million entries take 50 of them, the longest
// under 100 ms.
inline constexpr std::size_t kListingBatch = 20000;

class TShellNodeModel : public TShellItemModel {
public:
    // Whether a child about to be listed is kept.
    using TAdmits = std::function<bool(TShellFolder* candidate)>;
    // Carries out a change of the node's children so that the selection and
    // the scroll position outlast it; `change` answers whether the selected
    // node left the tree on the way.
    using TKeepSelection = std::function<void(TShellTreeNode* node, const std::function<bool()>& change)>;

    // The view must outlive the model, and shows it.
    TShellNodeModel(QTreeView& view, TAdmits admits, TKeepSelection keepSelection);

    // The top node stands for this folder instead of the desktop from the
    // next build of the tree on.
    void SetRootFolder(const QString& folder);
    // The top node: the desktop, or the root folder when one is set; not
    // listed yet.
    std::unique_ptr<TShellTreeNode> MakeTopNode() const;
    // Expands the node; a node not listed yet opens at once with its busy
    // marker, and its children arrive later.
    void Expand(TShellTreeNode* node);
    // Whether the node's listing is under way: its own reading, or the probe
    // of a folder among its entries.
    static bool IsBeingListed(const TShellTreeNode* node);
    // Reads the node's folder again, with every expanded folder below it,
    // and brings every node showing one of those folders up to date: in
    // place where it is open, else marked to be listed afresh when opened.
    // `applied` runs once the node's own folder is up to date.
    void Relist(TShellTreeNode* node, std::function<void()> applied = {});
    // Reads the folder at the path again when some node shows it; `applied`
    // runs once it is up to date, or at once when no node shows it.
    void RelistFolder(const QString& path, std::function<void()> applied);
    void SetReader(TBackgroundListing::TReader reader) { listing_.SetReader(std::move(reader)); }
    void SetProber(TEntryProbes::TProber prober) { probes_.SetProber(std::move(prober)); }

private:
    static TShellTreeNode* NodeOf(const QPersistentModelIndex& index);
    bool IsExpanded(const TShellTreeNode* node) const;
    void Collapse(const TShellTreeNode* node);
    void Expanded(TShellTreeNode* node);
    void StartListing(TShellTreeNode* node);
    void SetBeingListed(TShellTreeNode* node, bool listing);
    void ChildrenListed(TShellTreeNode* node);
    void RelistBranch(TShellTreeNode* node, std::function<void()> applied,
                      std::shared_ptr<std::vector<TFolderId>> seen);
    void Listed(const QString& folder, const TFolderId& id, std::optional<TPackedEntries> entries);
    std::vector<QPersistentModelIndex> NodesShowing(const QString& folder, const TFolderId& id) const;
    void ShowFirstListing(TShellTreeNode* node, TPackedEntries entries);
    void ShowNextBatch(const QPersistentModelIndex& index);
    bool Admits(TShellFolder&& candidate);
    TPackedEntries Admitted(TShellTreeNode* parent, TPackedEntries entries);
    void UpdateChildren(TShellTreeNode* node, TPackedEntries entries);
    void RemoveGone(TShellTreeNode* node, const std::unordered_set<const TShellTreeNode*>& gone);
    void Probe(const std::vector<TShellTreeNode*>& nodes);
    void Probed(const std::shared_ptr<void>& ticket, const TFolderProbe& probe);
    // Runs `then` once no entry of the node awaits its probe any more (at
    // once when none does, or when the node has gone).
    void WhenProbed(TShellTreeNode* node, std::function<void()> then);
    void ScheduleProbedWaits();
    void RunProbedWaits();

    QTreeView& view_;
    TAdmits admits_;
    TKeepSelection keepSelection_;
    TBackgroundListing listing_;
    TEntryProbes probes_;
    std::vector<std::pair<QPersistentModelIndex, std::function<void()>>> probedWaits_;
    bool probedWaitsDue_ = false;
    std::string rootFolder_;  // empty for the desktop
};

}  // namespace korvanix
