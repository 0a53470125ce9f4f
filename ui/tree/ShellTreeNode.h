// A node of the file tree: its namespace item (TShellFolder) with what the
// tree needs of it. A node costs what it shows: its parent, its place among
// its siblings, a few marks and its name's bytes; what only an opened or
// probed folder needs (its children, a probe under way, a large listing
// still to show) is made when first needed. Nodes are no Qt objects: the
// model (ShellItemModel.h) shows them to the view, and every change of a
// node's children goes through that model, with its signals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QSize>
#include <QString>

#include "ui/tree/ShellDirectory.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellIcons.h"
#include "ui/tree/ShellPackedEntries.h"

namespace korvanix {

// Shown after the name of a folder whose first listing is being read.
inline constexpr const char* kBeingListedMarker = " (reading...)";
// What screen readers are told of such a folder's row, as its description.
inline constexpr const char* kBeingListedDescription = "reading...";

class TShellTreeNode : public TShellFolder {
public:
    // A node shown by its name's decoding, or by `displayName` where given;
    // a folder carries the children mark when `childrenMark` is set.
    TShellTreeNode(TShellTreeNode* parent, std::string_view name, TKind kind, TShellIconKind icon, bool childrenMark);
    TShellTreeNode(TShellTreeNode* parent, std::string_view name, const QString& displayName, TKind kind,
                   TShellIconKind icon, bool childrenMark);
    ~TShellTreeNode();

    // The parent node; null for the top node.
    TShellTreeNode* Parent() const { return static_cast<TShellTreeNode*>(TShellFolder::Parent()); }
    // The node's place among its parent's children; 0 for the top node.
    int Row() const { return row_; }
    int ChildCount() const;
    // The child at `row`, which must be below ChildCount().
    TShellTreeNode* Child(int row) const;

    // The text of the node's row as shown, without the busy marker: its
    // display name made fit for display.
    QString Text() const;
    TShellIconKind IconKind() const { return icon_; }
    // Only entries of real folders can be edited in place.
    bool IsEditable() const { return IsEntryOfFolder(); }

    // The size of the node's row as last measured for a given measuring
    // round; measuring thousands of names again on every change of the tree
    // would cost far more than drawing it. A new text or busy state drops it.
    std::optional<QSize> MeasuredSize(int round) const;
    void RememberSize(QSize size, int round) const;
    void ForgetSize() const { measuredRound_ = kNotMeasured; }

    // Whether an expand button is drawn: before listing, the children mark;
    // after it, whether any child is left.
    bool HasChildrenMark() const;
    // After listing: the button stays only while there are children.
    void ChildrenListed();
    bool NeedsListing() const;
    // Before listing, the mark follows a fresh look at the folder; once
    // listed, the children decide. Answers whether the mark changed.
    bool RenewChildrenMark(bool mark);
    // Whether the node was closed since its children were listed: opening it
    // again lists them afresh.
    void Closed() { SetMark(kClosedSinceListing, true); }
    bool TakeClosed() { return TakeMark(kClosedSinceListing); }
    // A node whose children already show what a command of the tree did to
    // its folder (a rename in place) lets the listing that command asked for
    // pass it by: the renamed child is neither filtered nor sorted again
    // until its folder is read once more.
    void PassNextListing() { SetMark(kPassNextListing, true); }
    bool TakePassNextListing() { return TakeMark(kPassNextListing); }
    // Whether the node's first listing is being read: it is drawn with a busy
    // marker after its name meanwhile. Answers whether that changed.
    bool BeingListed() const { return HasMark(kBeingListed); }
    bool SetBeingListed(bool listing);
    // A large first listing is shown in batches: the entries of the listing,
    // in order, not yet offered to the filter. Dropped when the children are
    // listed in full.
    void SetPendingChildren(TPackedEntries entries);
    bool HasPendingChildren() const;
    TPackedEntries TakePendingChildren(std::size_t count);

    // A folder's probe (its expand button and identity), made on a worker:
    // the ticket stands for the probe under way, and a later probe replaces
    // it. Until the first probe has answered, the node is drawn busy.
    std::weak_ptr<void> StartProbe();
    // Whether the ticket is that of the probe under way; ends that probe.
    // `busyChanged` tells whether the node stopped being drawn busy.
    bool EndProbe(const std::shared_ptr<void>& ticket, bool* busyChanged = nullptr);
    // Whether a fresh listing of the parent probes the node: a folder whose
    // own children have not been listed.
    bool NeedsProbe() const;
    bool AwaitsProbe() const;
    static TShellTreeNode* OfTicket(const std::shared_ptr<void>& ticket);
    // Whether the node is drawn with the busy marker: its first listing, or
    // its first probe, is under way.
    bool ShowsBusy() const;

private:
    // Only the model changes a node's children, each change with its signals.
    friend class TShellItemModel;
    void InsertChildren(int position, std::vector<std::unique_ptr<TShellTreeNode>> nodes);
    std::vector<std::unique_ptr<TShellTreeNode>> TakeChildren(int first, int count);
    void MoveChild(int from, int to);
    void Renumber(int from);

    // The children mark, as a tree control's child indicator policy.
    enum class TMark : std::uint8_t { Shown, Hidden, WhileChildren };
    enum : std::uint8_t { kClosedSinceListing = 1, kPassNextListing = 2, kBeingListed = 4, kProbed = 8, kBranch = 16 };
    static constexpr std::uint16_t kNotMeasured = 0xffff;
    bool HasMark(std::uint8_t mark) const { return (marks_ & mark) != 0; }
    void SetMark(std::uint8_t mark, bool on) { marks_ = on ? (marks_ | mark) : (marks_ & ~mark); }
    bool TakeMark(std::uint8_t mark) { return std::exchange(marks_, marks_ & ~mark) & mark; }

    // What only an opened or probed folder carries, kept with the item's
    // details so that other nodes carry no room for it.
    struct TBranch;
    TBranch& Branch();
    TBranch* BranchIfAny() const;

    TShellIconKind icon_;
    TMark childrenMark_;
    std::uint8_t marks_ = 0;
    int row_ = 0;
    mutable std::uint16_t measuredWidth_ = 0;
    mutable std::uint16_t measuredHeight_ = 0;
    mutable std::uint16_t measuredRound_ = kNotMeasured;
};

// Walking the nodes of the file tree; each is null-safe.

// The node with this path in the branch of `node` (itself included), or null.
TShellTreeNode* FindIn(TShellTreeNode* node, const QString& path);
// Whether `node` is `branch` or lies below it.
bool IsInBranch(const TShellTreeNode* node, const TShellTreeNode* branch);
// Whether the node shows an expand button.
bool HasChildrenMark(const TShellTreeNode* node);

}  // namespace korvanix
