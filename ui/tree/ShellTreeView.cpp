#include "ui/tree/ShellTreeView.h"

#include <algorithm>
#include <utility>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/tree/ShellBranchLines.h"
#include "ui/tree/ShellContextMenu.h"
#include "ui/tree/ShellFolderWatch.h"
#include "ui/tree/ShellItemDelegate.h"
#include "ui/tree/ShellNodeCommands.h"
#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

namespace {

constexpr int kIndent = 19;

}  // namespace

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeWidget(parent),
      nodes_(std::make_unique<TShellNodeModel>(
          *this, [this](TShellFolder* candidate) { return Admits(candidate); },
          [this](QTreeWidgetItem* node, const std::function<bool()>& change) { KeepSelectionAcross(node, change); })),
      watch_(std::make_unique<TShellFolderWatch>(*this, [this](QTreeWidgetItem* node) { nodes_->Relist(node); })),
      commands_(std::make_unique<TShellNodeCommands>(
          *this, *nodes_, *watch_, [this](QTreeWidgetItem* node) { RemoveNode(node); },
          [this](const QString& failure) { Fail(failure); })) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new TShellItemDelegate(this));
    SizeColumnToContents();
    viewport()->setMouseTracking(true);  // hints follow the node under the pointer
    // The selection is highlighted only while the tree has the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
}

// The nodes go after the parts that act on them; no move of the selection
// is reported or watched on the way out.
TShellTreeView::~TShellTreeView() {
    watch_->Stop();
    report_.HoldForever();
    OnChange = nullptr;
    OnFailure = nullptr;
    OnAddFolder = nullptr;
}

void TShellTreeView::Build() {
    built_ = true;
    watch_->Stop();
    {
        TSelectionReport::Nested nested(report_);
        {
            TSelectionReport::Held held(report_);
            clear();
        }
        TShellTreeNode* top = nodes_->MakeTopNode();
        addTopLevelItem(top);
        nodes_->Expand(top);
        setCurrentItem(top);
    }
    FlushChange();
}

// ---- nodes ----

QTreeWidgetItem* TShellTreeView::SelectedNode() const {
    if (menuNode_.isValid())
        return itemFromIndex(menuNode_);
    return currentItem();
}

TShellTreeNode* TShellTreeView::NodeAt(const QModelIndex& index) const {
    return AsShellNode(itemFromIndex(index));
}

TShellFolder* TShellTreeView::SelectedFolder() const {
    return FolderOf(SelectedNode());
}

QString TShellTreeView::Path() const {
    return PathOf(SelectedNode());
}

bool TShellTreeView::Admits(TShellFolder* candidate) {
    bool canAdd = true;
    if (OnAddFolder)
        OnAddFolder(this, candidate, canAdd);
    return canAdd;
}

// ---- selection ----

void TShellTreeView::KeepSelectionAcross(QTreeWidgetItem* node, const std::function<bool()>& change) {
    const std::optional<QString> selectedPath =
        currentItem() != nullptr ? std::optional<QString>(PathOf(currentItem())) : std::nullopt;
    const QPersistentModelIndex topmost(indexAt(QPoint(0, 0)));
    {
        TSelectionReport::Nested nested(report_);
        bool selectionLost = false;
        {
            // The selection may pass through other nodes while nodes leave;
            // it is put back below rather than reported on the way.
            TSelectionReport::Held held(report_);
            selectionLost = change();
            selectionLost = selectionLost || report_.MovedWhileHeld();
        }
        if (selectionLost)
            SelectAgain(node, selectedPath ? &*selectedPath : nullptr);
        if (topmost.isValid() && indexAt(QPoint(0, 0)) != topmost)
            scrollTo(topmost, QAbstractItemView::PositionAtTop);
    }
    FlushChange();
}

void TShellTreeView::SelectAgain(QTreeWidgetItem* updated, const QString* selectedPath) {
    QTreeWidgetItem* target = nullptr;
    if (selectedPath != nullptr) {
        target = FindIn(updated, *selectedPath);
        if (target == nullptr)
            target = updated;
    }
    // Selecting the node that the tree already made current reports no move
    // by itself; the re-selection is reported all the same.
    const bool alreadyCurrent = currentItem() == target;
    // A node inside a collapsed folder is selected where it is: scrolling to
    // it would expand that folder, which was not expanded before.
    const bool autoScrolled = hasAutoScroll();
    if (IsInsideCollapsed(target))
        setAutoScroll(false);
    setCurrentItem(target);
    setAutoScroll(autoScrolled);
    if (alreadyCurrent)
        SelectionMoved();
}

void TShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (report_.NoteMove())
        SelectionMoved();
}

void TShellTreeView::SelectionMoved() {
    watch_->Follow(currentItem());
    if (report_.MarkPending())
        FlushChange();
}

void TShellTreeView::FlushChange() {
    while (report_.TakePending())
        if (OnChange)
            OnChange(this, currentItem());
}

void TShellTreeView::RemoveNode(QTreeWidgetItem* node) {
    {
        TSelectionReport::Nested nested(report_);
        const bool selectionInBranch = IsInBranch(currentItem(), node);
        // The selection goes up to the folder that held the node, never on
        // to a neighbour, which may show an entry that is gone too.
        if (selectionInBranch && node->parent() != nullptr)
            setCurrentItem(node->parent());
        const int movesBefore = report_.Moves();
        delete node;
        // A selection below the removed node is dropped without a report.
        if (selectionInBranch && report_.Moves() == movesBefore)
            SelectionMoved();
    }
    FlushChange();
}

// ---- events ----

bool TShellTreeView::event(QEvent* event) {
    bool handled = false;
    {
        TSelectionReport::Nested nested(report_);
        handled = QTreeWidget::event(event);
    }
    FlushChange();
    return handled;
}

bool TShellTreeView::viewportEvent(QEvent* event) {
    bool handled = false;
    {
        TSelectionReport::Nested nested(report_);
        handled = QTreeWidget::viewportEvent(event);
    }
    FlushChange();
    return handled;
}

// F5 reads the selected folder again, or the folder of the selected file.
void TShellTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        QTreeWidgetItem* node = currentItem();
        if (node != nullptr && FolderOf(node) != nullptr && !FolderOf(node)->IsFolder())
            node = node->parent();
        if (node != nullptr)
            nodes_->Relist(node);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// A right-click neither selects nor edits; it only opens the context menu.
void TShellTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void TShellTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void TShellTreeView::showEvent(QShowEvent* event) {
    if (!built_)
        Build();
    QTreeWidget::showEvent(event);
}

// ---- look ----

// The column takes the width of its widest name, but never less than the
// view, so that a row's highlight spans the view.
void TShellTreeView::SizeColumnToContents() {
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setMinimumSectionSize(viewport()->width());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideNone);
}

void TShellTreeView::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

void TShellTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeWidget::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // The row is in view; now its name. Where it starts off the view, it is
    // brought to the left edge with its expand button.
    const QRect item = visualRect(index);
    const int left = item.left() - indentation();
    const int textEnd = item.left() + std::min(item.width(), viewport()->width() / 2);
    if (left < 0 || textEnd > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
}

void TShellTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
    QTreeWidget::drawBranches(painter, rect, index);
    const QTreeWidgetItem* item = itemFromIndex(index);
    if (item == nullptr)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    DrawBranchLines(*painter, rect, *item, indentation(), HasChildrenMark(item));
    painter->restore();
}

QTreeWidgetItem* TShellTreeView::MenuTarget() const {
    return menuTarget_.isValid() ? itemFromIndex(menuTarget_) : nullptr;
}

// ---- context menu and commands ----

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    QTreeWidgetItem* node = byMouse ? itemAt(event->pos()) : nullptr;
    if (node == nullptr)
        node = currentItem();
    if (FolderOf(node) == nullptr)
        return;
    event->accept();
    const QPoint at = byMouse ? event->globalPos() : viewport()->mapToGlobal(visualItemRect(node).center());
    ShowContextMenu(node, at);
}

void TShellTreeView::ShowContextMenu(QTreeWidgetItem* node, const QPoint& globalPosition) {
    // A refresh may replace the node while the menu is open: the command
    // then goes to the node that stands for the same entry.
    const QPersistentModelIndex opened(indexFromItem(node));
    const QString path = PathOf(node);
    // The node shows highlighted while its menu is open, so the user sees
    // what the command will act on; the selection stays where it was.
    menuTarget_ = opened;
    viewport()->update();
    const std::optional<TShellCommand> command = ChooseShellCommand(this, *FolderOf(node), globalPosition);
    menuTarget_ = QPersistentModelIndex();
    viewport()->update();
    if (!command)
        return;
    QTreeWidgetItem* target = opened.isValid() ? itemFromIndex(opened) : nodes_->FindNode(path);
    if (target != nullptr)
        RunMenuCommand(*command, target);
}

// While the command runs, the node it was given stands as the selected one.
void TShellTreeView::RunMenuCommand(TShellCommand command, QTreeWidgetItem* node) {
    if (FolderOf(node) == nullptr)
        return;
    struct MenuNode {
        QPersistentModelIndex& slot;
        ~MenuNode() { slot = QPersistentModelIndex(); }
    } menuNode{menuNode_};
    menuNode_ = QPersistentModelIndex(indexFromItem(node));
    commands_->Run(command, node);
}

// A box shown inside the view's commit would leave the view unable to commit
// later edits; a refusal is reported from the tree's next event instead.
void TShellTreeView::CommitEditedName(const QModelIndex& index, const QString& typedName) {
    committingEdit_ = true;
    commands_->Rename(itemFromIndex(index), typedName);
    committingEdit_ = false;
}

void TShellTreeView::Fail(const QString& message) {
    if (committingEdit_) {
        QMetaObject::invokeMethod(
            this, [this, message] { Fail(message); }, Qt::QueuedConnection);
        return;
    }
    if (OnFailure)
        OnFailure(this, message);
}

}  // namespace korvanix
