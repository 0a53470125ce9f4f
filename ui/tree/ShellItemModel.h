// TShellItemModel: the file tree's nodes as Qt's item model, one column, one
// row per node under the one top node. An index carries its node; the view
// keeps only its own small record per shown row. What a row shows comes from
// its node when asked for: the text from the name's bytes, the icon from the
// node's kind, the hint from its path, and for screen readers whether it is
// being read. Every change of a node's children goes through here, each run
// of rows with one pair of Qt's signals, so that persistent indexes (the
// selection, expanded rows, what waits for a reading) follow the nodes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

namespace korvanix {

class TShellTreeNode;

class TShellItemModel : public QAbstractItemModel {
public:
    explicit TShellItemModel(QObject* parent = nullptr);
    ~TShellItemModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A folder not listed yet has children as long as its mark says so.
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The top node; null before the tree is built.
    TShellTreeNode* Top() const { return top_.get(); }
    // The node of an index of this model; null for an invalid index.
    static TShellTreeNode* NodeAt(const QModelIndex& index);
    // The index of a node of this model; invalid for null.
    QModelIndex IndexOf(const TShellTreeNode* node) const;
    // The node whose item has this path, or null.
    TShellTreeNode* FindNode(const QString& path) const;

    // Replaces every node by a new top node (null: none).
    void ResetTop(std::unique_ptr<TShellTreeNode> top);
    // Puts the nodes, in order, among the parent's children from `position`.
    void InsertChildren(TShellTreeNode* parent, int position, std::vector<std::unique_ptr<TShellTreeNode>> nodes);
    // Takes `count` children from `first` on out of the tree, with all below
    // them, and deletes them.
    void RemoveChildren(TShellTreeNode* parent, int first, int count);
    // Moves one child, with everything below it, to the place `to` among its
    // siblings (counted as they are after the move).
    void MoveChild(TShellTreeNode* parent, int from, int to);
    // The node shows something else: its text (after a rename), its busy
    // marker or its children mark. A new children mark is laid out again
    // through `marksChanged`, since the view keeps it with each shown row.
    void Changed(TShellTreeNode* node, bool markChanged = false);
    // Called once per burst of changed children marks.
    void SetMarksChanged(std::function<void()> marksChanged) { marksChanged_ = std::move(marksChanged); }

private:
    std::unique_ptr<TShellTreeNode> top_;
    std::function<void()> marksChanged_;
};

}  // namespace korvanix
