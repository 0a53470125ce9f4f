// A node of the file tree: a tree widget item that owns its TShellFolder and
// remembers which kind of icon it shows.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QSet>
#include <QSize>
#include <QString>
#include <QTreeWidgetItem>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellIcons.h"

namespace korvanix {

// Shown after the name of a folder whose first listing is being read.
inline constexpr const char* kBeingListedMarker = " (reading...)";
// What screen readers are told of such a folder's row, as its description.
inline constexpr const char* kBeingListedDescription = "reading...";

class TShellTreeNode : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    // Shows the folder's display name and the icon; carries the children mark
    // when `childrenMark` is set. Only renameable items can be edited.
    TShellTreeNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon, bool childrenMark);

    TShellFolder* Folder() const { return folder_.get(); }
    // The node's hint is its item's full path, as shown; its text and icon
    // are its item's display name and its kind's icon; while it is drawn
    // busy, its description for screen readers says so.
    QVariant data(int column, int role) const override;
    TShellIconKind IconKind() const { return icon_; }
    // A new text or icon drops the remembered size of the node's row.
    void setData(int column, int role, const QVariant& value) override;

    // The size of the node's row as last measured for a given measuring
    // round; measuring thousands of names again on every change of the tree
    // would cost far more than drawing it.
    std::optional<QSize> MeasuredSize(int round) const;
    void RememberSize(QSize size, int round) const;

    // Whether an expand button is drawn: before listing, the children mark;
    // after it, whether any child is left.
    bool HasChildrenMark() const;
    // After listing: the button stays only while there are children.
    void ChildrenListed();
    bool NeedsListing() const;
    // Before listing, the mark follows a fresh look at the folder; once
    // listed, the children decide.
    void RenewChildrenMark(bool mark);
    // Whether the node was closed since its children were listed: opening it
    // again lists them afresh.
    void Closed() { closedSinceListing_ = true; }
    bool TakeClosed() { return std::exchange(closedSinceListing_, false); }
    // A node whose children already show what a command of the tree did to
    // its folder (a rename in place) lets the listing that command asked for
    // pass it by: the renamed child is neither filtered nor sorted again
    // until its folder is read once more.
    void PassNextListing() { passNextListing_ = true; }
    bool TakePassNextListing() { return std::exchange(passNextListing_, false); }
    // Whether the node's first listing is being read: it is drawn with a busy
    // marker after its name meanwhile.
    bool BeingListed() const { return beingListed_; }
    void SetBeingListed(bool listing);
    // A large first listing is shown in batches: the entries of the listing,
    // in order, not yet offered to the filter. Dropped when the children are
    // listed in full.
    void SetPendingChildren(std::vector<TShellEntry> entries);
    bool HasPendingChildren() const { return pending_ != nullptr; }
    std::vector<TShellEntry> TakePendingChildren(std::size_t count);

    // A folder's probe (its expand button and identity), made on a worker:
    // the ticket stands for the probe under way, and a later probe replaces
    // it. Until the first probe has answered, the node is drawn busy.
    std::weak_ptr<void> StartProbe();
    // Whether the ticket is that of the probe under way; ends that probe.
    bool EndProbe(const std::shared_ptr<void>& ticket);
    // Whether a fresh listing of the parent probes the node: a folder whose
    // own children have not been listed.
    bool NeedsProbe() const;
    bool AwaitsProbe() const { return probeTicket_ != nullptr; }
    static TShellTreeNode* OfTicket(const std::shared_ptr<void>& ticket);
    // Whether the node is drawn with the busy marker: its first listing, or
    // its first probe, is under way.
    bool ShowsBusy() const { return beingListed_ || (probeTicket_ && !probed_); }

private:
    std::unique_ptr<TShellFolder> folder_;
    TShellIconKind icon_;
    bool closedSinceListing_ = false;
    bool passNextListing_ = false;
    bool beingListed_ = false;
    // The entries not yet offered, from `next` on; only while a large
    // listing is being shown, so that other nodes carry no room for it.
    struct TPendingEntries {
        std::vector<TShellEntry> entries;
        std::size_t next = 0;
    };
    std::unique_ptr<TPendingEntries> pending_;
    std::shared_ptr<TShellTreeNode*> probeTicket_;
    bool probed_ = false;
    mutable QSize measuredSize_;
    mutable int measuredRound_ = -1;
};

// Walking the nodes of the file tree. Nodes are found by their item's path.

// The folder of a node of the file tree; null for anything else.
TShellFolder* FolderOf(const QTreeWidgetItem* item);
// The node as a file tree node; null for anything else.
TShellTreeNode* AsShellNode(QTreeWidgetItem* item);
// The path of the node's item; empty for the desktop and for other items.
QString PathOf(const QTreeWidgetItem* node);
// The node with this path in the branch of `node` (itself included), or null.
QTreeWidgetItem* FindIn(QTreeWidgetItem* node, const QString& path);
// Whether `item` is `branch` or lies below it.
bool IsInBranch(const QTreeWidgetItem* item, const QTreeWidgetItem* branch);
// Whether the node of the file tree shows an expand button.
bool HasChildrenMark(const QTreeWidgetItem* node);
// Whether some ancestor of `item` is collapsed.
bool IsInsideCollapsed(const QTreeWidgetItem* item);

}  // namespace korvanix
