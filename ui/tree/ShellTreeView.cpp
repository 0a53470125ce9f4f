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
#include "ui/tree/ShellTreeAccessible.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

namespace {

constexpr int kIndent = 19;

}  // namespace

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeView(parent),
      nodes_(std::make_unique<TShellNodeModel>(
          *this, [this](TShellFolder* candidate) { return Admits(candidate); },
          [this](TShellTreeNode* node, const std::function<bool()>& change) { KeepSelectionAcross(node, change); })),
      watch_(std::make_unique<TShellFolderWatch>(*nodes_, [this](TShellTreeNode* node) { nodes_->Relist(node); })),
      commands_(std::make_unique<TShellNodeCommands>(
          *this, *nodes_, *watch_, [this](TShellTreeNode* node) { RemoveNode(node); },
          [this](const QString& failure) { Fail(failure); })) {
    InstallShellTreeAccessible();  // a row being read is busy for screen readers
    setModel(nodes_.get());
    // The view keeps each shown row's children mark; a new one is laid out
    // again with the next layout, once for a burst of them.
    nodes_->SetMarksChanged([this] { scheduleDelayedItemsLayout(); });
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
    setModel(nullptr);
}

void TShellTreeView::Build() {
    built_ = true;
    watch_->Stop();
    {
        TSelectionReport::Nested nested(report_);
        {
            TSelectionReport::Held held(report_);
            nodes_->ResetTop(nullptr);
        }
        nodes_->ResetTop(nodes_->MakeTopNode());
        TShellTreeNode* top = nodes_->Top();
        nodes_->Expand(top);
        setCurrentIndex(nodes_->IndexOf(top));
    }
    FlushChange();
}

// ---- nodes ----

TShellTreeNode* TShellTreeView::CurrentNode() const {
    return TShellItemModel::NodeAt(currentIndex());
}

TShellTreeNode* TShellTreeView::SelectedNode() const {
    if (menuNode_.isValid())
        return TShellItemModel::NodeAt(menuNode_);
    return CurrentNode();
}

TShellTreeNode* TShellTreeView::NodeAt(const QModelIndex& index) const {
    return TShellItemModel::NodeAt(index);
}

TShellFolder* TShellTreeView::SelectedFolder() const {
    return SelectedNode();
}

QString TShellTreeView::Path() const {
    const TShellTreeNode* node = SelectedNode();
    return node != nullptr ? node->PathName() : QString();
}

bool TShellTreeView::Admits(TShellFolder* candidate) {
    bool canAdd = true;
    if (OnAddFolder)
        OnAddFolder(this, candidate, canAdd);
    return canAdd;
}

// ---- selection ----

void TShellTreeView::KeepSelectionAcross(TShellTreeNode* node, const std::function<bool()>& change) {
    const TShellTreeNode* current = CurrentNode();
    const std::optional<QString> selectedPath =
        current != nullptr ? std::optional<QString>(current->PathName()) : std::nullopt;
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

void TShellTreeView::SelectAgain(TShellTreeNode* updated, const QString* selectedPath) {
    TShellTreeNode* target = nullptr;
    if (selectedPath != nullptr) {
        target = FindIn(updated, *selectedPath);
        if (target == nullptr)
            target = updated;
    }
    // Selecting the node that the tree already made current reports no move
    // by itself; the re-selection is reported all the same.
    const bool alreadyCurrent = CurrentNode() == target;
    // A node inside a collapsed folder is selected where it is: scrolling to
    // it would expand that folder, which was not expanded before.
    const bool autoScrolled = hasAutoScroll();
    if (IsInsideCollapsed(target))
        setAutoScroll(false);
    setCurrentIndex(nodes_->IndexOf(target));
    setAutoScroll(autoScrolled);
    if (alreadyCurrent)
        SelectionMoved();
}

bool TShellTreeView::IsInsideCollapsed(const TShellTreeNode* node) const {
    for (node = node != nullptr ? node->Parent() : nullptr; node != nullptr; node = node->Parent())
        if (!isExpanded(nodes_->IndexOf(node)))
            return true;
    return false;
}

void TShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (report_.NoteMove())
        SelectionMoved();
}

void TShellTreeView::SelectionMoved() {
    watch_->Follow(CurrentNode());
    if (report_.MarkPending())
        FlushChange();
}

void TShellTreeView::FlushChange() {
    while (report_.TakePending())
        if (OnChange)
            OnChange(this, CurrentNode());
}

void TShellTreeView::RemoveNode(TShellTreeNode* node) {
    {
        TSelectionReport::Nested nested(report_);
        const bool selectionInBranch = IsInBranch(CurrentNode(), node);
        // The selection goes up to the folder that held the node, never on
        // to a neighbour, which may show an entry that is gone too.
        TShellTreeNode* parent = node->Parent();
        if (selectionInBranch && parent != nullptr)
            setCurrentIndex(nodes_->IndexOf(parent));
        const int movesBefore = report_.Moves();
        if (parent != nullptr)
            nodes_->RemoveChildren(parent, node->Row(), 1);
        else
            nodes_->ResetTop(nullptr);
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
        handled = QTreeView::event(event);
    }
    FlushChange();
    return handled;
}

bool TShellTreeView::viewportEvent(QEvent* event) {
    bool handled = false;
    {
        TSelectionReport::Nested nested(report_);
        handled = QTreeView::viewportEvent(event);
    }
    FlushChange();
    return handled;
}

// F5 reads the selected folder again, or the folder of the selected file.
void TShellTreeView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        TShellTreeNode* node = CurrentNode();
        if (node != nullptr && !node->IsFolder())
            node = node->Parent();
        if (node != nullptr)
            nodes_->Relist(node);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// A right-click neither selects nor edits; it only opens the context menu.
void TShellTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void TShellTreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void TShellTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void TShellTreeView::showEvent(QShowEvent* event) {
    if (!built_)
        Build();
    QTreeView::showEvent(event);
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
    QTreeView::resizeEvent(event);
    header()->setMinimumSectionSize(viewport()->width());
}

void TShellTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTreeView::scrollTo(index, hint);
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
    QTreeView::drawBranches(painter, rect, index);
    const TShellTreeNode* node = NodeAt(index);
    if (node == nullptr)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Dark));
    DrawBranchLines(*painter, rect, *node, indentation(), node->HasChildrenMark());
    painter->restore();
}

TShellTreeNode* TShellTreeView::MenuTarget() const {
    return TShellItemModel::NodeAt(menuTarget_);
}

// ---- context menu and commands ----

void TShellTreeView::contextMenuEvent(QContextMenuEvent* event) {
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    TShellTreeNode* node = byMouse ? NodeAt(indexAt(event->pos())) : nullptr;
    if (node == nullptr)
        node = CurrentNode();
    if (node == nullptr)
        return;
    event->accept();
    const QPoint at =
        byMouse ? event->globalPos() : viewport()->mapToGlobal(visualRect(nodes_->IndexOf(node)).center());
    ShowContextMenu(node, at);
}

void TShellTreeView::ShowContextMenu(TShellTreeNode* node, const QPoint& globalPosition) {
    // A refresh may replace the node while the menu is open: the command
    // then goes to the node that stands for the same entry.
    const QPersistentModelIndex opened(nodes_->IndexOf(node));
    const QString path = node->PathName();
    // The node shows highlighted while its menu is open, so the user sees
    // what the command will act on; the selection stays where it was.
    menuTarget_ = opened;
    viewport()->update();
    const std::optional<TShellCommand> command = ChooseShellCommand(this, *node, globalPosition);
    menuTarget_ = QPersistentModelIndex();
    viewport()->update();
    if (!command)
        return;
    TShellTreeNode* target = opened.isValid() ? NodeAt(opened) : nodes_->FindNode(path);
    if (target != nullptr)
        RunMenuCommand(*command, target);
}

// While the command runs, the node it was given stands as the selected one.
void TShellTreeView::RunMenuCommand(TShellCommand command, TShellTreeNode* node) {
    if (node == nullptr)
        return;
    struct MenuNode {
        QPersistentModelIndex& slot;
        ~MenuNode() { slot = QPersistentModelIndex(); }
    } menuNode{menuNode_};
    menuNode_ = QPersistentModelIndex(nodes_->IndexOf(node));
    commands_->Run(command, node);
}

// A box shown inside the view's commit would leave the view unable to commit
// later edits; a refusal is reported from the tree's next event instead.
void TShellTreeView::CommitEditedName(const QModelIndex& index, const QString& typedName) {
    committingEdit_ = true;
    commands_->Rename(NodeAt(index), typedName);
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
