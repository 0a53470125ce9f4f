/*
 * Keeps the state of one tree row: its children mark, remembered size, row number and, once first
 * needed, a branch record holding children, a waiting listing and a probe ticket. Most methods
 * read that record through BranchIfAny, which never creates it, while Branch creates it on demand.
 * A folder starts with a guessed mark, which probes may renew; ChildrenListed then hands the
 * decision to the children themselves. Every insertion, removal or move of children ends in
 * Renumber, so that a node's stored row matches its index.
 */
#include "ui/tree/ShellTreeNode.h"

#include <algorithm>
#include <iterator>

#include "ui/common/FileNames.h"
#include "ui/tree/ShellPendingEntries.h"

namespace korvanix {

struct TShellTreeNode::TBranch : TShellFolder::TDetails {
    std::vector<std::unique_ptr<TShellTreeNode>> children;
    std::unique_ptr<TPendingEntries> pending;
    std::shared_ptr<TShellTreeNode*> probeTicket;
};

TShellTreeNode::TShellTreeNode(TShellTreeNode* parent, std::string_view name, TKind kind, TShellIconKind icon,
                               bool childrenMark)
    : TShellFolder(parent, name, kind), icon_(icon), childrenMark_(childrenMark ? TMark::Shown : TMark::Hidden) {}

TShellTreeNode::TShellTreeNode(TShellTreeNode* parent, std::string_view name, const QString& displayName, TKind kind,
                               TShellIconKind icon, bool childrenMark)
    : TShellFolder(parent, name, displayName, kind),
      icon_(icon),
      childrenMark_(childrenMark ? TMark::Shown : TMark::Hidden) {}

// A probe still out finds no node behind its ticket.
TShellTreeNode::~TShellTreeNode() {
    // A ticket locked by its holder can outlive the node, so the slot it points to must be
    // cleared, not just released.
    if (TBranch* branch = BranchIfAny(); branch != nullptr && branch->probeTicket)
        *branch->probeTicket = nullptr;
}

TShellTreeNode::TBranch& TShellTreeNode::Branch() {
    if (!HasMark(kBranch)) {
        // The mark is set only once a TBranch is in place, since BranchIfAny trusts it for an
        // unchecked downcast of the details.
        ReplaceDetails(std::make_unique<TBranch>());
        SetMark(kBranch, true);
    }
    return *BranchIfAny();
}

TShellTreeNode::TBranch* TShellTreeNode::BranchIfAny() const {
    return HasMark(kBranch) ? static_cast<TBranch*>(DetailsIfAny()) : nullptr;
}

int TShellTreeNode::ChildCount() const {
    const TBranch* branch = BranchIfAny();
    return branch != nullptr ? static_cast<int>(branch->children.size()) : 0;
}

TShellTreeNode* TShellTreeNode::Child(int row) const {
    return BranchIfAny()->children[std::size_t(row)].get();
}

QString TShellTreeNode::Text() const {
    return FileNameForDisplay(DisplayName());
}

std::optional<QSize> TShellTreeNode::MeasuredSize(int round) const {
    // The remainder runs from 0 to 65534 for rounds from 0 up, so no such round is mistaken for
    // kNotMeasured; round 65535, for example, is kept as 0.
    if (measuredRound_ == kNotMeasured || measuredRound_ != std::uint16_t(round % kNotMeasured))
        return std::nullopt;
    return QSize(measuredWidth_, measuredHeight_);
}

// A size that does not fit is measured again each time.
void TShellTreeNode::RememberSize(QSize size, int round) const {
    if (size.width() < 0 || size.height() < 0 || size.width() >= 0xffff || size.height() >= 0xffff)
        return;
    measuredWidth_ = std::uint16_t(size.width());
    measuredHeight_ = std::uint16_t(size.height());
    measuredRound_ = std::uint16_t(round % kNotMeasured);
}

bool TShellTreeNode::HasChildrenMark() const {
    switch (childrenMark_) {
        case TMark::Shown:
            return true;
        case TMark::WhileChildren:
            return ChildCount() > 0;
        case TMark::Hidden:
            return false;
    }
    return false;
}

// From here on the mark is WhileChildren, and nothing in this class turns it back:
// RenewChildrenMark then refuses, and NeedsListing and NeedsProbe answer false even if the folder
// is empty.
void TShellTreeNode::ChildrenListed() {
    SetBeingListed(false);
    if (TBranch* branch = BranchIfAny())
        branch->pending.reset();
    childrenMark_ = TMark::WhileChildren;
}

// Replaces whatever was still waiting. An empty listing leaves no pending object, so
// HasPendingChildren only has to test the pointer.
void TShellTreeNode::SetPendingChildren(TPackedEntries entries) {
    Branch().pending.reset();
    if (!entries.Empty())
        Branch().pending = std::make_unique<TPendingEntries>(std::move(entries));
}

bool TShellTreeNode::HasPendingChildren() const {
    const TBranch* branch = BranchIfAny();
    return branch != nullptr && branch->pending;
}

TPackedEntries TShellTreeNode::TakePendingChildren(std::size_t count) {
    if (!HasPendingChildren())
        return {};
    TBranch& branch = Branch();
    TPackedEntries taken = branch.pending->Take(count);
    // Dropping the emptied object with the last batch lets the caller learn from
    // HasPendingChildren that nothing is left.
    if (branch.pending->Empty())
        branch.pending.reset();
    return taken;
}

std::weak_ptr<void> TShellTreeNode::StartProbe() {
    TBranch& branch = Branch();
    // The earlier probe's slot is cleared before it is replaced, so its late answer resolves to no
    // node through OfTicket, and EndProbe rejects its ticket.
    if (branch.probeTicket)
        *branch.probeTicket = nullptr;
    branch.probeTicket = std::make_shared<TShellTreeNode*>(this);
    return branch.probeTicket;
}

// Tickets are compared by identity, so one from a replaced probe answers false and leaves both the
// node and `busyChanged` untouched.
bool TShellTreeNode::EndProbe(const std::shared_ptr<void>& ticket, bool* busyChanged) {
    TBranch* branch = BranchIfAny();
    if (ticket == nullptr || branch == nullptr || ticket != branch->probeTicket)
        return false;
    // Taken before the ticket goes and kProbed is set. A first probe on a node not being listed
    // goes from true to false, a change; during a listing both are true, and for a later probe
    // both false, so the size is kept.
    const bool wasBusy = ShowsBusy();
    *branch->probeTicket = nullptr;
    branch->probeTicket.reset();
    SetMark(kProbed, true);
    const bool changed = wasBusy != ShowsBusy();
    if (changed)
        ForgetSize();
    if (busyChanged != nullptr)
        *busyChanged = changed;
    return true;
}

bool TShellTreeNode::AwaitsProbe() const {
    const TBranch* branch = BranchIfAny();
    return branch != nullptr && branch->probeTicket != nullptr;
}

bool TShellTreeNode::ShowsBusy() const {
    return BeingListed() || (AwaitsProbe() && !HasMark(kProbed));
}

// Unlike NeedsListing, this also accepts a Hidden mark, since a folder that looked empty may have
// gained entries.
bool TShellTreeNode::NeedsProbe() const {
    return HasFolderObject() && childrenMark_ != TMark::WhileChildren && ChildCount() == 0 && !BeingListed();
}

// The cast is unchecked: the ticket must come from StartProbe, whose slot holds a node pointer. A
// null ticket and a cleared slot both give null.
TShellTreeNode* TShellTreeNode::OfTicket(const std::shared_ptr<void>& ticket) {
    return ticket ? *static_cast<TShellTreeNode**>(ticket.get()) : nullptr;
}

bool TShellTreeNode::SetBeingListed(bool listing) {
    if (listing == BeingListed())
        return false;
    SetMark(kBeingListed, listing);
    // The busy marker changes the width of the row's text, so the old measurement no longer holds.
    ForgetSize();
    return true;
}

bool TShellTreeNode::NeedsListing() const {
    return HasFolderObject() && childrenMark_ == TMark::Shown && ChildCount() == 0;
}

bool TShellTreeNode::RenewChildrenMark(bool mark) {
    if (BeingListed() || childrenMark_ == TMark::WhileChildren || ChildCount() != 0)
        return false;
    const TMark renewed = mark ? TMark::Shown : TMark::Hidden;
    // The exchange yields the old mark, so the answer is true only when the new one differs.
    return std::exchange(childrenMark_, renewed) != renewed;
}

// `position` may run from 0 to ChildCount(). Parent pointers are not touched here, only rows.
void TShellTreeNode::InsertChildren(int position, std::vector<std::unique_ptr<TShellTreeNode>> nodes) {
    auto& children = Branch().children;
    children.insert(children.begin() + position, std::make_move_iterator(nodes.begin()),
                    std::make_move_iterator(nodes.end()));
    Renumber(position);
}

// Needs a branch and a range within it. Taking 2 from row 1 of five children renumbers the old
// rows 3 and 4 to 1 and 2; the taken nodes keep their old row numbers.
std::vector<std::unique_ptr<TShellTreeNode>> TShellTreeNode::TakeChildren(int first, int count) {
    auto& children = BranchIfAny()->children;
    const auto begin = children.begin() + first;
    std::vector<std::unique_ptr<TShellTreeNode>> taken(std::make_move_iterator(begin),
                                                       std::make_move_iterator(begin + count));
    children.erase(begin, begin + count);
    Renumber(first);
    return taken;
}

// `to` counts after the removal: moving 0 to 2 in A B C D first leaves B C D, then gives B C A D.
// Rows below the smaller index are unaffected.
void TShellTreeNode::MoveChild(int from, int to) {
    auto& children = BranchIfAny()->children;
    std::unique_ptr<TShellTreeNode> moved = std::move(children[std::size_t(from)]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + to, std::move(moved));
    Renumber(std::min(from, to));
}

void TShellTreeNode::Renumber(int from) {
    auto& children = BranchIfAny()->children;
    for (std::size_t row = std::size_t(from); row < children.size(); ++row)
        children[row]->row_ = static_cast<int>(row);
}

// Searches depth first, parents before children, so the first match in row order wins where a path
// shows more than once.
TShellTreeNode* FindIn(TShellTreeNode* node, const QString& path) {
    if (node == nullptr)
        return nullptr;
    const QString own = node->PathName();
    if (own == path)
        return node;
    // Only a folder whose path leads to the one sought is searched; the
    // desktop, with no path, holds every other.
    if (!own.isEmpty() && !IsPathBelow(path, own))
        return nullptr;
    for (int i = 0; i < node->ChildCount(); ++i)
        if (TShellTreeNode* found = FindIn(node->Child(i), path))
            return found;
    return nullptr;
}

// Climbs the parents, so the cost is the node's depth, not the branch's size. A null `branch`
// matches nothing, as the loop ends before comparing null.
bool IsInBranch(const TShellTreeNode* node, const TShellTreeNode* branch) {
    for (; node != nullptr; node = node->Parent())
        if (node == branch)
            return true;
    return false;
}

bool HasChildrenMark(const TShellTreeNode* node) {
    return node != nullptr && node->HasChildrenMark();
}

}  // namespace korvanix
