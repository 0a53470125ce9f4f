/*
 * Presents the tree of nodes to Qt's views and carries out changes to it. Each index holds a raw
 * pointer to its node, and the row is asked of the node whenever an index is made. Changes to
 * children are wrapped in the begin and end calls of QAbstractItemModel, with the node tree
 * altered between them, so that views and persistent indexes stay in step. Nodes taken out are
 * kept alive until the end call has returned.
 */
#include "ui/tree/ShellItemModel.h"

#include <utility>

#include "ui/common/FileNames.h"
#include "ui/tree/ShellIcons.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

TShellItemModel::TShellItemModel(QObject* parent) : QAbstractItemModel(parent) {}

TShellItemModel::~TShellItemModel() = default;

TShellTreeNode* TShellItemModel::NodeAt(const QModelIndex& index) {
    return index.isValid() ? static_cast<TShellTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TShellItemModel::IndexOf(const TShellTreeNode* node) const {
    if (node == nullptr)
        return {};
    // The pointer is stored as it is, so a plain index must not be used after its node is deleted.
    return createIndex(node->Row(), 0, const_cast<TShellTreeNode*>(node));
}

QModelIndex TShellItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0)
        return {};
    // An invalid parent stands for the invisible root, whose one row is the top node.
    if (!parent.isValid())
        return row == 0 && top_ ? IndexOf(top_.get()) : QModelIndex();
    const TShellTreeNode* node = NodeAt(parent);
    if (parent.column() != 0 || row >= node->ChildCount())
        return {};
    return IndexOf(node->Child(row));
}

QModelIndex TShellItemModel::parent(const QModelIndex& child) const {
    const TShellTreeNode* node = NodeAt(child);
    return node != nullptr ? IndexOf(node->Parent()) : QModelIndex();
}

int TShellItemModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return top_ ? 1 : 0;
    return parent.column() == 0 ? NodeAt(parent)->ChildCount() : 0;
}

int TShellItemModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TShellItemModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return top_ != nullptr;
    const TShellTreeNode* node = NodeAt(parent);
    // The mark lets a folder show its expand button before any child node exists; children already
    // there count even without the mark.
    return parent.column() == 0 && (node->HasChildrenMark() || node->ChildCount() > 0);
}

// The name and the icon come from the node and its kind, not from values
// stored in every node: a folder of a million entries would hold a million
// copies of each.
QVariant TShellItemModel::data(const QModelIndex& index, int role) const {
    const TShellTreeNode* node = NodeAt(index);
    if (node == nullptr)
        return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return node->Text();
        case Qt::DecorationRole:
            return ShellIcon(node->IconKind());
        case Qt::ToolTipRole: {
            const QString path = node->PathName();
            return path.isEmpty() ? QVariant() : QVariant(FileNameForDisplay(path));
        }
        case Qt::AccessibleDescriptionRole:
            return node->ShowsBusy() ? QVariant(QString::fromLatin1(kBeingListedDescription)) : QVariant();
        default:
            return {};
    }
}

Qt::ItemFlags TShellItemModel::flags(const QModelIndex& index) const {
    const TShellTreeNode* node = NodeAt(index);
    if (node == nullptr)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->IsEditable())
        flags |= Qt::ItemIsEditable;
    // Spares the view from asking about children of plain files.
    if (!node->IsFolder())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

TShellTreeNode* TShellItemModel::FindNode(const QString& path) const {
    return FindIn(top_.get(), path);
}

// The old nodes go once the view has let go of them.
void TShellItemModel::ResetTop(std::unique_ptr<TShellTreeNode> top) {
    beginResetModel();
    // After the swap the parameter owns the old nodes, so they are deleted when the function
    // returns, after endResetModel.
    std::swap(top_, top);
    endResetModel();
}

void TShellItemModel::InsertChildren(TShellTreeNode* parent, int position,
                                     std::vector<std::unique_ptr<TShellTreeNode>> nodes) {
    if (nodes.empty())
        return;
    // Qt wants the last row inclusive: three nodes put in at 5 take the rows 5 to 7.
    beginInsertRows(IndexOf(parent), position, position + static_cast<int>(nodes.size()) - 1);
    parent->InsertChildren(position, std::move(nodes));
    endInsertRows();
}

// The nodes are deleted only once the view and the persistent indexes have
// let go of them.
void TShellItemModel::RemoveChildren(TShellTreeNode* parent, int first, int count) {
    if (count <= 0)
        return;
    beginRemoveRows(IndexOf(parent), first, first + count - 1);
    // The vector needs its name: as an unnamed temporary it would delete the nodes at once, before
    // endRemoveRows.
    const std::vector<std::unique_ptr<TShellTreeNode>> gone = parent->TakeChildren(first, count);
    endRemoveRows();
}

void TShellItemModel::MoveChild(TShellTreeNode* parent, int from, int to) {
    const QModelIndex at = IndexOf(parent);
    // Qt counts the destination before the move, as the row to insert in front of. Moving child 1
    // to place 3 therefore passes 4, while moving 3 to 1 passes 1. A refused move returns false,
    // and endMoveRows must then not be called.
    if (from == to || !beginMoveRows(at, from, from, at, to > from ? to + 1 : to))
        return;
    parent->MoveChild(from, to);
    endMoveRows();
}

void TShellItemModel::Changed(TShellTreeNode* node, bool markChanged) {
    // The size goes first, since the view may ask for a new size hint while dataChanged is being
    // handled.
    node->ForgetSize();
    const QModelIndex index = IndexOf(node);
    Q_EMIT dataChanged(index, index);
    if (markChanged && marksChanged_)
        marksChanged_();
}

}  // namespace korvanix
