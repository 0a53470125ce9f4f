#include "ui/tree/ShellTreeNode.h"

#include <algorithm>
#include <iterator>

#include "ui/common/FileNames.h"

namespace korvanix {

TShellTreeNode::TShellTreeNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon, bool childrenMark)
    : QTreeWidgetItem(kType), folder_(std::move(folder)), icon_(icon) {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (folder_->IsEntryOfFolder())
        flags |= Qt::ItemIsEditable;
    setFlags(flags);
    setChildIndicatorPolicy(childrenMark ? ShowIndicator : DontShowIndicator);
}

// The name and the icon come from the item and its kind, not from values
// stored in every node: a folder of a million entries would hold a million
// copies of each. A text or icon set on the node itself (after a rename in
// place) is shown instead.
QVariant TShellTreeNode::data(int column, int role) const {
    if (role == Qt::ToolTipRole && !folder_->PathName().isEmpty())
        return FileNameForDisplay(folder_->PathName());
    if (role == Qt::AccessibleDescriptionRole && ShowsBusy())
        return QString::fromLatin1(kBeingListedDescription);
    QVariant stored = QTreeWidgetItem::data(column, role);
    if (stored.isValid() || column != 0)
        return stored;
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return FileNameForDisplay(folder_->DisplayName());
    if (role == Qt::DecorationRole)
        return ShellIcon(icon_);
    return stored;
}

void TShellTreeNode::setData(int column, int role, const QVariant& value) {
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::DecorationRole || role == Qt::FontRole)
        measuredRound_ = -1;
    QTreeWidgetItem::setData(column, role, value);
}

std::optional<QSize> TShellTreeNode::MeasuredSize(int round) const {
    if (round != measuredRound_)
        return std::nullopt;
    return measuredSize_;
}

void TShellTreeNode::RememberSize(QSize size, int round) const {
    measuredSize_ = size;
    measuredRound_ = round;
}

bool TShellTreeNode::HasChildrenMark() const {
    switch (childIndicatorPolicy()) {
        case ShowIndicator:
            return true;
        case DontShowIndicatorWhenChildless:
            return childCount() > 0;
        default:
            return false;
    }
}

void TShellTreeNode::ChildrenListed() {
    SetBeingListed(false);
    pending_.reset();
    setChildIndicatorPolicy(DontShowIndicatorWhenChildless);
}

void TShellTreeNode::SetPendingChildren(std::vector<TShellEntry> entries) {
    pending_.reset();
    if (!entries.empty())
        pending_ = std::make_unique<TPendingEntries>(TPendingEntries{std::move(entries), 0});
}

// Taken from the front by moving a mark, not the entries after them.
std::vector<TShellEntry> TShellTreeNode::TakePendingChildren(std::size_t count) {
    if (!pending_)
        return {};
    std::vector<TShellEntry>& entries = pending_->entries;
    const auto first = entries.begin() + std::ptrdiff_t(pending_->next);
    count = std::min(count, entries.size() - pending_->next);
    std::vector<TShellEntry> taken(std::make_move_iterator(first),
                                   std::make_move_iterator(first + std::ptrdiff_t(count)));
    pending_->next += count;
    if (pending_->next == entries.size())
        pending_.reset();
    return taken;
}

std::weak_ptr<void> TShellTreeNode::StartProbe() {
    probeTicket_ = std::make_shared<TShellTreeNode*>(this);
    return probeTicket_;
}

bool TShellTreeNode::EndProbe(const std::shared_ptr<void>& ticket) {
    if (ticket == nullptr || ticket != probeTicket_)
        return false;
    const bool wasBusy = ShowsBusy();
    probeTicket_.reset();
    probed_ = true;
    if (wasBusy != ShowsBusy()) {
        measuredRound_ = -1;
        emitDataChanged();
    }
    return true;
}

bool TShellTreeNode::NeedsProbe() const {
    return folder_->HasFolderObject() && childIndicatorPolicy() != DontShowIndicatorWhenChildless &&
           childCount() == 0 && !beingListed_;
}

TShellTreeNode* TShellTreeNode::OfTicket(const std::shared_ptr<void>& ticket) {
    return ticket ? *static_cast<TShellTreeNode**>(ticket.get()) : nullptr;
}

void TShellTreeNode::SetBeingListed(bool listing) {
    if (listing == beingListed_)
        return;
    beingListed_ = listing;
    measuredRound_ = -1;
    emitDataChanged();
}

bool TShellTreeNode::NeedsListing() const {
    return folder_->HasFolderObject() && childIndicatorPolicy() == ShowIndicator && childCount() == 0;
}

void TShellTreeNode::RenewChildrenMark(bool mark) {
    if (!beingListed_ && childIndicatorPolicy() != DontShowIndicatorWhenChildless && childCount() == 0)
        setChildIndicatorPolicy(mark ? ShowIndicator : DontShowIndicator);
}

TShellFolder* FolderOf(const QTreeWidgetItem* item) {
    if (item == nullptr || item->type() != TShellTreeNode::kType)
        return nullptr;
    return static_cast<const TShellTreeNode*>(item)->Folder();
}

TShellTreeNode* AsShellNode(QTreeWidgetItem* item) {
    return FolderOf(item) ? static_cast<TShellTreeNode*>(item) : nullptr;
}

QString PathOf(const QTreeWidgetItem* node) {
    const TShellFolder* folder = FolderOf(node);
    return folder ? folder->PathName() : QString();
}

QTreeWidgetItem* FindIn(QTreeWidgetItem* node, const QString& path) {
    const QString own = PathOf(node);
    if (own == path)
        return node;
    // Only a folder whose path leads to the one sought is searched; the
    // desktop, with no path, holds every other.
    if (!own.isEmpty() && !IsPathBelow(path, own))
        return nullptr;
    for (int i = 0; i < node->childCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(node->child(i), path))
            return found;
    return nullptr;
}

bool IsInBranch(const QTreeWidgetItem* item, const QTreeWidgetItem* branch) {
    for (; item != nullptr; item = item->parent())
        if (item == branch)
            return true;
    return false;
}

bool HasChildrenMark(const QTreeWidgetItem* node) {
    return FolderOf(node) && static_cast<const TShellTreeNode*>(node)->HasChildrenMark();
}

bool IsInsideCollapsed(const QTreeWidgetItem* item) {
    for (item = item ? item->parent() : nullptr; item != nullptr; item = item->parent())
        if (!item->isExpanded())
            return true;
    return false;
}

}  // namespace korvanix
