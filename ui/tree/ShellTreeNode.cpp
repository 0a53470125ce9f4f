#include "ShellTreeNode.h"

#include <algorithm>
#include <iterator>

#include "ui/common/FileNames.h"

namespace korvanix {

TShellTreeNode::TShellTreeNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon, bool childrenMark)
    : QTreeWidgetItem(kType), folder_(std::move(folder)), icon_(icon) {
    setText(0, FileNameForDisplay(folder_->DisplayName()));
    setIcon(0, ShellIcon(icon_));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (folder_->IsEntryOfFolder())
        flags |= Qt::ItemIsEditable;
    setFlags(flags);
    setChildIndicatorPolicy(childrenMark ? ShowIndicator : DontShowIndicator);
}

QVariant TShellTreeNode::data(int column, int role) const {
    if (role == Qt::ToolTipRole && !folder_->PathName().isEmpty())
        return FileNameForDisplay(folder_->PathName());
    return QTreeWidgetItem::data(column, role);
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
    pending_.clear();
    setChildIndicatorPolicy(DontShowIndicatorWhenChildless);
}

std::vector<TShellEntry> TShellTreeNode::TakePendingChildren(std::size_t count) {
    count = std::min(count, pending_.size());
    std::vector<TShellEntry> taken(std::make_move_iterator(pending_.begin()),
                                   std::make_move_iterator(pending_.begin() + std::ptrdiff_t(count)));
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(count));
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

bool IsInsideCollapsed(const QTreeWidgetItem* item) {
    for (item = item ? item->parent() : nullptr; item != nullptr; item = item->parent())
        if (!item->isExpanded())
            return true;
    return false;
}

}  // namespace korvanix
