#include "ShellTreeView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

#include "ShellDesktop.h"
#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "ShellItemDelegate.h"
#include "ShellNameOrder.h"
#include "ShellTreeNode.h"

namespace korvanix {

namespace {

constexpr int kIndent = 19;

// Shows the busy cursor and suspends redrawing for its lifetime.
class BusyAndFrozen {
public:
    explicit BusyAndFrozen(QWidget* widget) : widget_(widget), wasDrawing_(widget->updatesEnabled()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (wasDrawing_)
            widget_->setUpdatesEnabled(false);
    }
    ~BusyAndFrozen() {
        if (wasDrawing_)
            widget_->setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    BusyAndFrozen(const BusyAndFrozen&) = delete;
    BusyAndFrozen& operator=(const BusyAndFrozen&) = delete;

private:
    QWidget* widget_;
    bool wasDrawing_;
};

// A folder's children mark is whether it holds anything visible at all.
TShellTreeNode* MakeFolderNode(std::unique_ptr<TShellFolder> folder, TShellIconKind icon) {
    const TFolderProbe probe = ProbeFolder(folder->PathName());
    folder->SetFolderId(probe.id);
    return new TShellTreeNode(std::move(folder), icon, probe.hasEntries);
}

}  // namespace

TShellTreeView::TShellTreeView(QWidget* parent)
    : QTreeWidget(parent),
      notifier_(this, [this](const QStringList&) { ChangeReported(); }),
      listing_(this,
               [this](const QString& folder, const TFolderId& id, std::optional<std::vector<TShellEntry>> entries) {
                   Listed(folder, id, std::move(entries));
               }) {
    // A burst of changes (a copy of many files, a lock file touched again and
    // again) costs one reading of the folder per pause, not one per change.
    changePause_.setSingleShot(true);
    changePause_.setInterval(kChangePauseMs);
    connect(&changePause_, &QTimer::timeout, this, [this] {
        if (watchedNode_.isValid() && watchedNode_ == changedNode_)
            Relist(itemFromIndex(watchedNode_));
    });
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
    connect(this, &QTreeWidget::itemExpanded, this, &TShellTreeView::NodeExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (TShellTreeNode* node = AsShellNode(item))
            node->Closed();
    });
}

TShellTreeView::~TShellTreeView() {
    notifier_.Stop();
    report_.HoldForever();
    OnChange = nullptr;
    OnFailure = nullptr;
    OnAddFolder = nullptr;
}

void TShellTreeView::Build() {
    built_ = true;
    notifier_.Stop();
    {
        TSelectionReport::Nested nested(report_);
        {
            TSelectionReport::Held held(report_);
            clear();
        }
        TShellTreeNode* top = MakeTopNode();
        addTopLevelItem(top);
        ListChildren(top);
        top->setExpanded(true);
        setCurrentItem(top);
    }
    FlushChange();
}

void TShellTreeView::SetRootFolder(const QString& folder) {
    rootFolder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Build();
}

TShellTreeNode* TShellTreeView::MakeTopNode() const {
    if (rootFolder_.isEmpty()) {
        auto desktop = std::make_unique<TShellFolder>(nullptr, QString(), QString::fromLatin1(kDesktopDisplayName),
                                                      TShellFolder::TKind::Desktop);
        return new TShellTreeNode(std::move(desktop), TShellIconKind::Desktop, true);
    }
    const QString name = QFileInfo(rootFolder_).fileName();
    auto root = std::make_unique<TShellFolder>(nullptr, rootFolder_, name.isEmpty() ? rootFolder_ : name,
                                               TShellFolder::TKind::Folder);
    return MakeFolderNode(std::move(root), TShellIconKind::Folder);
}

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

QTreeWidgetItem* TShellTreeView::FindNode(const QString& path) const {
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindIn(topLevelItem(i), path))
            return found;
    return nullptr;
}

bool TShellTreeView::HasChildrenMark(const QTreeWidgetItem* node) {
    return FolderOf(node) && static_cast<const TShellTreeNode*>(node)->HasChildrenMark();
}

// ---- listing ----

bool TShellTreeView::Admits(TShellFolder* candidate) {
    bool canAdd = true;
    if (OnAddFolder)
        OnAddFolder(this, candidate, canAdd);
    return canAdd;
}

// The top node's listing at start-up, read at once so that the tree starts
// in its full shape, and shown through the same update of its children as
// any later listing.
void TShellTreeView::ListChildren(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node == nullptr)
        return;
    BusyAndFrozen busy(this);
    std::optional<std::vector<TShellEntry>> entries = ReadNodeEntries(node->Folder()->PathName());
    UpdateChildren(node, entries ? std::move(*entries) : std::vector<TShellEntry>());
}

// The first listing of an opened folder is read away from the window thread,
// as any later one is: the node opens at once with its busy marker, and its
// children arrive through the same update. A reading that never comes (no
// worker thread to be had) leaves the node closed and still to be listed.
void TShellTreeView::StartListing(TShellTreeNode* node) {
    if (node->BeingListed())
        return;
    node->SetBeingListed(true);
    const QPersistentModelIndex index(indexFromItem(node));
    listing_.Request(node->Folder()->PathName(), [this, index] {
        TShellTreeNode* listed = index.isValid() ? AsShellNode(itemFromIndex(index)) : nullptr;
        if (listed == nullptr || !listed->BeingListed() || listed->HasPendingChildren())
            return;
        listed->SetBeingListed(false);
        if (listed->childCount() == 0)
            listed->setExpanded(false);
    });
}

bool TShellTreeView::IsBeingListed(const QTreeWidgetItem* node) {
    return FolderOf(node) && static_cast<const TShellTreeNode*>(node)->BeingListed();
}

void TShellTreeView::ExpandNode(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node != nullptr && node->NeedsListing() && item->isExpanded())
        StartListing(node);
    item->setExpanded(true);  // lists the children through NodeExpanded
}

void TShellTreeView::NodeExpanded(QTreeWidgetItem* item) {
    TShellTreeNode* node = AsShellNode(item);
    if (node == nullptr)
        return;
    if (node->NeedsListing())
        StartListing(node);
    else if (node->TakeClosed())
        Relist(node);  // opened again: what it holds may have changed meanwhile
    // A node keeps its expand button only while it has children.
    if (node->childCount() == 0 && !node->BeingListed())
        node->setExpanded(false);
}

// ---- after an update ----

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

void TShellTreeView::ChangeReported() {
    if (changePause_.isActive() && changedNode_ == watchedNode_)
        return;  // the refresh to come shows this change too
    changedNode_ = watchedNode_;
    changePause_.start();
}

// ---- selection ----

void TShellTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    if (report_.NoteMove())
        SelectionMoved();
}

void TShellTreeView::SelectionMoved() {
    const bool watching = notifier_.Watch(PathOf(currentItem()));
    watchedNode_ = watching ? QPersistentModelIndex(currentIndex()) : QPersistentModelIndex();
    if (report_.MarkPending())
        FlushChange();
}

void TShellTreeView::FlushChange() {
    while (report_.TakePending())
        if (OnChange)
            OnChange(this, currentItem());
}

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

}  // namespace korvanix
