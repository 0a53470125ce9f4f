/*
 * Wraps Qt's accessible tree for the view so that its rows can report a busy state. The factory
 * obtains Qt's tree and puts a wrapper around it; that wrapper hands out rows through a cache,
 * which creates one row wrapper for each tree item when it is first asked for. Going down, rows
 * are wrapped on the way out; going up, a row answers with the wrapping tree, so a client stays
 * among the wrappers. Both layers are registered with Qt by id, and these ids are used to find and
 * delete them.
 */
#include "ui/tree/ShellTreeAccessible.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHash>
#include <QPointer>

#include "ui/tree/ShellTreeNode.h"
#include "ui/tree/ShellTreeView.h"

namespace korvanix {

namespace {

// Qt's own tree and cells are private to it; these wrap them, passing every
// question on, and add the busy state to a row being read.

class BusyRow : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    // Neither pointer is deleted here. The row must outlive its wrapper's use, which the tree's
    // DropRows sees to.
    BusyRow(QAccessibleInterface* tree, QAccessibleInterface* row) : tree_(tree), row_(row) {}

    bool isValid() const override { return row_->isValid(); }
    QObject* object() const override { return row_->object(); }
    QWindow* window() const override { return row_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return row_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return row_->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return row_->childAt(x, y); }
    // The wrapping tree, not the row's own parent: going up and down again would otherwise end at
    // an unwrapped row.
    QAccessibleInterface* parent() const override { return tree_; }
    QAccessibleInterface* child(int index) const override { return row_->child(index); }
    int childCount() const override { return row_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return row_->indexOfChild(child); }
    QString text(QAccessible::Text kind) const override { return row_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { row_->setText(kind, text); }
    QRect rect() const override { return row_->rect(); }
    QAccessible::Role role() const override { return row_->role(); }
    // Asked afresh on each call, so the busy flag follows the description with no notice needed.
    // The description must equal the constant exactly; the row's other flags are kept.
    QAccessible::State state() const override {
        QAccessible::State state = row_->state();
        if (row_->text(QAccessible::Description) == QLatin1String(kBeingListedDescription))
            state.busy = true;
        return state;
    }
    // Offers an interface only where the wrapped row has it, since the forwarding methods below
    // use cell() and action() without a null check. Other kinds get null.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface && cell())
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && action())
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return cell()->isSelected(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return cell()->columnHeaderCells(); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return cell()->rowHeaderCells(); }
    int columnIndex() const override { return cell()->columnIndex(); }
    int rowIndex() const override { return cell()->rowIndex(); }
    int columnExtent() const override { return cell()->columnExtent(); }
    int rowExtent() const override { return cell()->rowExtent(); }
    QAccessibleInterface* table() const override { return tree_; }

    QStringList actionNames() const override { return action()->actionNames(); }
    void doAction(const QString& name) override { action()->doAction(name); }
    QStringList keyBindingsForAction(const QString& name) const override {
        return action()->keyBindingsForAction(name);
    }

private:
    QAccessibleTableCellInterface* cell() const { return row_->tableCellInterface(); }
    QAccessibleActionInterface* action() const { return row_->actionInterface(); }

    QAccessibleInterface* tree_;
    QAccessibleInterface* row_;
};

// Stands in for Qt's tree towards screen readers. Methods that return rows or cells pass them
// through Row, and one that takes a child passes it through Unwrapped; the others forward
// unchanged.
class ShellTreeAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    ShellTreeAccessible(TShellTreeView* view, QAccessibleInterface* stock) : view_(view), stock_(stock) {}
    ~ShellTreeAccessible() override {
        // Row wrappers go first, while the rows they point to are still held by the tree
        // underneath.
        DropRows(false);
        // Qt may already have deleted its tree; the id is looked up and only the pointer values
        // are compared, so nothing is deleted twice.
        if (QAccessible::accessibleInterface(stockId_) == stock_)
            QAccessible::deleteAccessibleInterface(stockId_);
    }
    // The toolkit's tree is already registered for the view; it is deleted
    // with this one.
    void Adopt() { stockId_ = QAccessible::uniqueId(stock_); }

    // The view is tested first: once it is destroyed, the guarded pointer is null and the tree
    // beneath is not asked.
    bool isValid() const override { return view_ && stock_->isValid(); }
    QObject* object() const override { return view_; }
    QWindow* window() const override { return stock_->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        return stock_->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return Row(stock_->focusChild()); }
    QAccessibleInterface* childAt(int x, int y) const override { return Row(stock_->childAt(x, y)); }
    QAccessibleInterface* parent() const override { return stock_->parent(); }
    QAccessibleInterface* child(int index) const override { return Row(stock_->child(index)); }
    int childCount() const override { return stock_->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Qt's tree knows only its own rows, so a wrapper has to be exchanged for its row before
        // the search.
        return stock_->indexOfChild(Unwrapped(child));
    }
    QString text(QAccessible::Text kind) const override { return stock_->text(kind); }
    void setText(QAccessible::Text kind, const QString& text) override { stock_->setText(kind, text); }
    QRect rect() const override { return stock_->rect(); }
    QAccessible::Role role() const override { return stock_->role(); }
    QAccessible::State state() const override { return stock_->state(); }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The table must be this object, or cells fetched through it would come back unwrapped.
        // Other interfaces come straight from Qt's tree.
        if (type == QAccessible::TableInterface && table())
            return static_cast<QAccessibleTableInterface*>(this);
        return stock_->interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return table()->caption(); }
    QAccessibleInterface* summary() const override { return table()->summary(); }
    QAccessibleInterface* cellAt(int row, int column) const override { return Row(table()->cellAt(row, column)); }
    int selectedCellCount() const override { return table()->selectedCellCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells = table()->selectedCells();
        // The reference lets each entry of the list be replaced in place.
        for (QAccessibleInterface*& cell : cells)
            cell = Row(cell);
        return cells;
    }
    QString columnDescription(int column) const override { return table()->columnDescription(column); }
    QString rowDescription(int row) const override { return table()->rowDescription(row); }
    int selectedColumnCount() const override { return table()->selectedColumnCount(); }
    int selectedRowCount() const override { return table()->selectedRowCount(); }
    int columnCount() const override { return table()->columnCount(); }
    int rowCount() const override { return table()->rowCount(); }
    QList<int> selectedColumns() const override { return table()->selectedColumns(); }
    QList<int> selectedRows() const override { return table()->selectedRows(); }
    bool isColumnSelected(int column) const override { return table()->isColumnSelected(column); }
    bool isRowSelected(int row) const override { return table()->isRowSelected(row); }
    bool selectRow(int row) override { return table()->selectRow(row); }
    bool selectColumn(int column) override { return table()->selectColumn(column); }
    bool unselectRow(int row) override { return table()->unselectRow(row); }
    bool unselectColumn(int column) override { return table()->unselectColumn(column); }
    // The toolkit drops the rows a change makes stale; their wrappers go too.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // This order matters: DropRows(true) recognises stale rows by their ids no longer being
        // registered, so Qt's tree has to delete them first. A wrapper left behind would point at
        // a deleted row, and could be found again for a new row at the same address.
        table()->modelChange(event);
        DropRows(true);
    }

private:
    // The ids of a row and of its wrapper: the first tells whether the row still exists, the
    // second finds and deletes the wrapper.
    struct Wrapper {
        QAccessible::Id rowId;
        QAccessible::Id id;
    };

    QAccessibleTableInterface* table() const { return stock_->tableInterface(); }

    // The wrapper of one of the toolkit's rows; a header or any other child
    // passes as it is.
    QAccessibleInterface* Row(QAccessibleInterface* row) const {
        if (row == nullptr || row->role() != QAccessible::TreeItem)
            return row;
        // A known row gets the same wrapper each time, so clients see one stable object for it.
        if (const auto known = wrappers_.constFind(row); known != wrappers_.cend())
            return QAccessible::accessibleInterface(known->id);
        auto* wrapper = new BusyRow(const_cast<ShellTreeAccessible*>(this), row);
        // Registering hands the wrapper to Qt's cache, so it is removed by id rather than with
        // delete. The row's id is recorded now, while the row is certainly alive.
        wrappers_.insert(row, {QAccessible::uniqueId(row), QAccessible::registerAccessibleInterface(wrapper)});
        return wrapper;
    }
    QAccessibleInterface* Unwrapped(const QAccessibleInterface* child) const {
        // A linear search over the wrappers made so far, as the map runs from row to wrapper. What
        // is not found, such as a header, is returned as given.
        for (auto it = wrappers_.cbegin(); it != wrappers_.cend(); ++it)
            if (QAccessible::accessibleInterface(it->id) == child)
                return it.key();
        return const_cast<QAccessibleInterface*>(child);
    }
    // Drops the wrappers whose row the toolkit has deleted, or all of them.
    void DropRows(bool staleOnly) {
        for (auto it = wrappers_.begin(); it != wrappers_.end();) {
            // The key may point to a deleted row, so it is only compared and never followed. A row
            // whose id still leads to the same pointer is live and keeps its wrapper.
            if (staleOnly && QAccessible::accessibleInterface(it->rowId) == it.key()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->id);
            // Erasing yields the next position, which is why the loop header has no increment.
            it = wrappers_.erase(it);
        }
    }

    // Becomes null by itself when the view is destroyed, which isValid relies on.
    QPointer<TShellTreeView> view_;
    QAccessibleInterface* stock_;
    QAccessible::Id stockId_ = 0;
    // Mutable because const questions such as child() create wrappers on demand.
    mutable QHash<QAccessibleInterface*, Wrapper> wrappers_;
};

// The toolkit's tree for the view is asked for first, with this factory
// standing aside, and then wrapped.
QAccessibleInterface* ShellTreeFactory(const QString& className, QObject* object) {
    // The query below runs the installed factories again, this one included; without the flag it
    // would call itself without end.
    static bool standingAside = false;
    if (standingAside || className != QLatin1String(TShellTreeView::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<TShellTreeView*>(object);
    if (view == nullptr)
        return nullptr;
    standingAside = true;
    QAccessibleInterface* stock = QAccessible::queryAccessibleInterface(view);
    standingAside = false;
    // The table methods of the wrapper use the table unchecked, so a tree without one is not
    // wrapped and null is returned.
    if (stock == nullptr || stock->tableInterface() == nullptr)
        return nullptr;
    auto* tree = new ShellTreeAccessible(view, stock);
    tree->Adopt();
    return tree;
}

}  // namespace

void InstallShellTreeAccessible() {
    // A static is initialised once, so repeated calls install a single factory; the comma
    // expression only supplies a value to store.
    static const bool installed = (QAccessible::installFactory(ShellTreeFactory), true);
    Q_UNUSED(installed);
}

}  // namespace korvanix
