#include "ui/tree/ShellTreeNode.h"

#include <algorithm>
#include <iterator>

#include "ui/common/FileNames.h"

namespace korvanix {

// The entries not yet offered, from `next` on; only while a large listing
// is being shown.
struct TPendingEntries {
    std::vector<TShellEntry> entries;
    std::size_t next = 0;
};

struct TShellTreeNode::TBranch {
    std::vector<std::unique_ptr<TShellTreeNode>> children;
    std::unique_ptr<TPendingEntries> pending;
    std::shared_ptr<TShellTreeNode*> probeTicket;
};

TShellTreeNode::TShellTreeNode(TShellTreeNode* parent, std::string name, TKind kind, TShellIconKind icon,
                               bool childrenMark)
    : TShellFolder(parent, std::move(name), kind),
      icon_(icon),
      childrenMark_(childrenMark ? TMark::Shown : TMark::Hidden) {}

TShellTreeNode::TShellTreeNode(TShellTreeNode* parent, std::string name, const QString& displayName, TKind kind,
                               TShellIconKind icon, bool childrenMark)
    : TShellFolder(parent, std::move(name), displayName, kind),
      icon_(icon),
      childrenMark_(childrenMark ? TMark::Shown : TMark::Hidden) {}

// A probe still out finds no node behind its ticket.
TShellTreeNode::~TShellTreeNode() {
    if (branch_ && branch_->probeTicket)
        *branch_->probeTicket = nullptr;
}

TShellTreeNode::TBranch& TShellTreeNode::Branch() {
    if (!branch_)
        branch_ = std::make_unique<TBranch>();
    return *branch_;
}

int TShellTreeNode::ChildCount() const {
    return branch_ ? static_cast<int>(branch_->children.size()) : 0;
}

TShellTreeNode* TShellTreeNode::Child(int row) const {
    return branch_->children[std::size_t(row)].get();
}

QString TShellTreeNode::Text() const {
    return FileNameForDisplay(DisplayName());
}

std::optional<QSize> TShellTreeNode::MeasuredSize(int round) const {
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

void TShellTreeNode::ChildrenListed() {
    SetBeingListed(false);
    if (branch_)
        branch_->pending.reset();
    childrenMark_ = TMark::WhileChildren;
}

void TShellTreeNode::SetPendingChildren(std::vector<TShellEntry> entries) {
    Branch().pending.reset();
    if (!entries.empty())
        branch_->pending = std::make_unique<TPendingEntries>(TPendingEntries{std::move(entries), 0});
}

bool TShellTreeNode::HasPendingChildren() const {
    return branch_ && branch_->pending;
}

// Taken from the front by moving a mark, not the entries after them.
std::vector<TShellEntry> TShellTreeNode::TakePendingChildren(std::size_t count) {
    if (!HasPendingChildren())
        return {};
    TPendingEntries& pending = *branch_->pending;
    std::vector<TShellEntry>& entries = pending.entries;
    const auto first = entries.begin() + std::ptrdiff_t(pending.next);
    count = std::min(count, entries.size() - pending.next);
    std::vector<TShellEntry> taken(std::make_move_iterator(first),
                                   std::make_move_iterator(first + std::ptrdiff_t(count)));
    pending.next += count;
    if (pending.next == entries.size()) {
        branch_->pending.reset();
    } else if (pending.next >= entries.size() - pending.next) {
        // Once half of them have been taken, the room of those goes back:
        // the entries left move to the front of a smaller vector.
        entries.erase(entries.begin(), entries.begin() + std::ptrdiff_t(pending.next));
        entries.shrink_to_fit();
        pending.next = 0;
    }
    return taken;
}

std::weak_ptr<void> TShellTreeNode::StartProbe() {
    TBranch& branch = Branch();
    if (branch.probeTicket)
        *branch.probeTicket = nullptr;
    branch.probeTicket = std::make_shared<TShellTreeNode*>(this);
    return branch.probeTicket;
}

bool TShellTreeNode::EndProbe(const std::shared_ptr<void>& ticket, bool* busyChanged) {
    if (ticket == nullptr || !branch_ || ticket != branch_->probeTicket)
        return false;
    const bool wasBusy = ShowsBusy();
    *branch_->probeTicket = nullptr;
    branch_->probeTicket.reset();
    SetMark(kProbed, true);
    const bool changed = wasBusy != ShowsBusy();
    if (changed)
        ForgetSize();
    if (busyChanged != nullptr)
        *busyChanged = changed;
    return true;
}

bool TShellTreeNode::AwaitsProbe() const {
    return branch_ && branch_->probeTicket != nullptr;
}

bool TShellTreeNode::ShowsBusy() const {
    return BeingListed() || (AwaitsProbe() && !HasMark(kProbed));
}

bool TShellTreeNode::NeedsProbe() const {
    return HasFolderObject() && childrenMark_ != TMark::WhileChildren && ChildCount() == 0 && !BeingListed();
}

TShellTreeNode* TShellTreeNode::OfTicket(const std::shared_ptr<void>& ticket) {
    return ticket ? *static_cast<TShellTreeNode**>(ticket.get()) : nullptr;
}

bool TShellTreeNode::SetBeingListed(bool listing) {
    if (listing == BeingListed())
        return false;
    SetMark(kBeingListed, listing);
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
    return std::exchange(childrenMark_, renewed) != renewed;
}

void TShellTreeNode::InsertChildren(int position, std::vector<std::unique_ptr<TShellTreeNode>> nodes) {
    auto& children = Branch().children;
    children.insert(children.begin() + position, std::make_move_iterator(nodes.begin()),
                    std::make_move_iterator(nodes.end()));
    Renumber(position);
}

std::vector<std::unique_ptr<TShellTreeNode>> TShellTreeNode::TakeChildren(int first, int count) {
    auto& children = branch_->children;
    const auto begin = children.begin() + first;
    std::vector<std::unique_ptr<TShellTreeNode>> taken(std::make_move_iterator(begin),
                                                       std::make_move_iterator(begin + count));
    children.erase(begin, begin + count);
    Renumber(first);
    return taken;
}

void TShellTreeNode::MoveChild(int from, int to) {
    auto& children = branch_->children;
    std::unique_ptr<TShellTreeNode> moved = std::move(children[std::size_t(from)]);
    children.erase(children.begin() + from);
    children.insert(children.begin() + to, std::move(moved));
    Renumber(std::min(from, to));
}

void TShellTreeNode::Renumber(int from) {
    auto& children = branch_->children;
    for (std::size_t row = std::size_t(from); row < children.size(); ++row)
        children[row]->row_ = static_cast<int>(row);
}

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
