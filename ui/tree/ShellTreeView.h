// TShellTreeView: the file tree of the main window's left pane, and the one
// header of the tree that the window uses. A lazily filled tree over the
// local file system under one top node, "Desktop" (home, the desktop folder,
// "/" and mounted removable volumes). A node's children are listed on its
// first expansion, each first offered to OnAddFolder, then sorted folders
// first in natural order. The selected folder is watched: when an entry in
// it is created, deleted or renamed, the folder is read again away from the
// window thread and its children brought up to date. A right-click opens the
// item's menu (Open, Copy, Paste, Rename, Move to Trash) without selecting
// anything; a node's text can be edited in place to rename its item.
//
// The view handles Qt's events, draws the tree, keeps and reports the
// selection; which nodes exist, the item model over them and their listing
// belong to TShellNodeModel, the watch to TShellFolderWatch, the commands on
// nodes to TShellNodeCommands. The view keeps what the window uses; tests
// and benchmarks drive those parts directly.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPersistentModelIndex>
#include <QString>
#include <QTreeView>

#include "ui/tree/ShellCommands.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellSelectionReport.h"

namespace korvanix {

class TShellFolderWatch;
class TShellItemDelegate;
class TShellNodeCommands;
class TShellNodeModel;
class TShellTreeNode;

class TShellTreeView : public QTreeView {
    Q_OBJECT
public:
    // canAdd is true on entry; false on return drops the child.
    using TAddFolderEvent = std::function<void(TShellTreeView* sender, TShellFolder* folder, bool& canAdd)>;
    // node: the newly selected node, null when the selection was cleared.
    using TChangeEvent = std::function<void(TShellTreeView* sender, TShellTreeNode* node)>;
    // message: the text to show the user, for a command of the tree that failed.
    using TFailureEvent = std::function<void(TShellTreeView* sender, const QString& message)>;

    explicit TShellTreeView(QWidget* parent = nullptr);
    ~TShellTreeView() override;

    // Raised for each child each time a node's children are listed; the
    // folder passed is valid for the call only.
    TAddFolderEvent OnAddFolder;
    // Raised after every change of the selected node. A change made while an
    // event of the tree is handled is reported when that event has been
    // handled, so a box the handler shows never interrupts the tree's work.
    TChangeEvent OnChange;
    // Raised when a command of the tree itself fails (rename, paste, move to
    // the trash), with the text to show. The tree never throws; none of its
    // handlers may throw either.
    TFailureEvent OnFailure;

    // Builds the tree afresh: one top node, expanded and selected (which
    // starts the watch and raises OnChange). Its children are read away from
    // the window thread, as any folder's first listing, and arrive later.
    // Bind the handlers first. Runs by itself on the first showing when it
    // has not run before.
    void Build();

    // The item of the selected node; while a context menu command runs, of
    // the node the menu was opened on. Null when there is none.
    TShellFolder* SelectedFolder() const;
    // The parsing name (absolute path) of SelectedFolder(); empty for none.
    QString Path() const;

    // The node whose context menu is open, highlighted meanwhile without
    // being selected; null when no menu is open.
    TShellTreeNode* MenuTarget() const;

    // The tree's parts, for driving it without its window: the nodes, the
    // item model over them (Top, IndexOf, NodeAt, FindNode) and their listing
    // (the top folder, expanding, reading again, the reader),
    // the commands on nodes, which report their failures through OnFailure,
    // and the watch of the selected folder.
    TShellNodeModel& Nodes() const { return *nodes_; }
    TShellNodeCommands& Commands() const { return *commands_; }
    const TShellFolderWatch& Watch() const { return *watch_; }

    // Scrolls so that the node's row is in view, and its name too where the
    // column is wider than the view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    // Dotted lines join each node below the top level to its parent and its
    // siblings; the expand buttons are drawn over them.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The delegate draws and edits the nodes: it asks for a node by index,
    // whether a row is the menu's target, and hands over an edited name.
    friend class TShellItemDelegate;
    TShellTreeNode* NodeAt(const QModelIndex& index) const;
    bool IsMenuTarget(const QModelIndex& index) const { return menuTarget_.isValid() && menuTarget_ == index; }
    // The label editor's confirmation. A refusal is reported once the edit
    // has been wound up, from the tree's next event.
    void CommitEditedName(const QModelIndex& index, const QString& typedName);

    // Runs a change of the node's children (which answers whether the
    // selected node left the tree on the way), then selects again the node
    // that was selected, or the one with its path, or the node itself, and
    // keeps the topmost row where it was.
    void KeepSelectionAcross(TShellTreeNode* node, const std::function<bool()>& change);
    void SelectAgain(TShellTreeNode* updated, const QString* selectedPath);
    void SelectionMoved();
    void FlushChange();
    TShellTreeNode* CurrentNode() const;
    TShellTreeNode* SelectedNode() const;
    // Whether some folder above the node is collapsed.
    bool IsInsideCollapsed(const TShellTreeNode* node) const;
    bool Admits(TShellFolder* candidate);
    void RemoveNode(TShellTreeNode* node);
    void SizeColumnToContents();
    void ShowContextMenu(TShellTreeNode* node, const QPoint& globalPosition);
    // While the command runs, the node stands as the selected one.
    void RunMenuCommand(TShellCommand command, TShellTreeNode* node);
    void Fail(const QString& message);

    bool built_ = false;
    bool committingEdit_ = false;
    TSelectionReport report_;
    QPersistentModelIndex menuNode_;
    QPersistentModelIndex menuTarget_;
    std::unique_ptr<TShellNodeModel> nodes_;
    std::unique_ptr<TShellFolderWatch> watch_;
    std::unique_ptr<TShellNodeCommands> commands_;
};

}  // namespace korvanix
