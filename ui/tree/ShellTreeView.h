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
// selection; which nodes exist and their listing belong to TShellNodeModel,
// the watch to TShellFolderWatch, the commands on nodes to
// TShellNodeCommands.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QPersistentModelIndex>
#include <QString>
#include <QTreeWidget>

#include "ShellBackgroundListing.h"
#include "ShellEntryProbes.h"
#include "ShellFolder.h"
#include "ShellSelectionReport.h"

namespace korvanix {

class TShellFolderWatch;
class TShellNodeCommands;
class TShellNodeModel;
class TShellTreeNode;

class TShellTreeView : public QTreeWidget {
    Q_OBJECT
public:
    // canAdd is true on entry; false on return drops the child.
    using TAddFolderEvent = std::function<void(TShellTreeView* sender, TShellFolder* folder, bool& canAdd)>;
    // node: the newly selected node, null when the selection was cleared.
    using TChangeEvent = std::function<void(TShellTreeView* sender, QTreeWidgetItem* node)>;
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
    // The top node stands for this folder instead of the desktop. Builds the
    // tree again.
    void SetRootFolder(const QString& folder);

    // The item of the selected node; while a context menu command runs, of
    // the node the menu was opened on. Null when there is none.
    TShellFolder* SelectedFolder() const;
    // The parsing name (absolute path) of SelectedFolder(); empty for none.
    QString Path() const;

    QTreeWidgetItem* TopNode() const { return topLevelItem(0); }
    // The file tree node of a model index; null for anything else.
    TShellTreeNode* NodeAt(const QModelIndex& index) const;
    // The built node whose item has this path, or null.
    QTreeWidgetItem* FindNode(const QString& path) const;
    // Whether the node shows an expand button.
    static bool HasChildrenMark(const QTreeWidgetItem* node);

    // Expands the node. When it carries the children mark and has no
    // children yet, it opens at once showing a busy marker, and its children
    // are read away from the window thread and arrive later.
    void ExpandNode(QTreeWidgetItem* node);
    // Whether the node's listing is under way: its first reading, or the
    // probe of a folder among its entries (which marks that entry's row
    // busy, not the node's own).
    static bool IsBeingListed(const QTreeWidgetItem* node);
    // Reads the node's folder again away from the window thread, with every
    // expanded folder below it, then brings the children of every node that
    // shows one of those folders up to date (a folder may show in several
    // places: the desktop folder at the top and inside home, a folder behind
    // a link): entries made since are added in their sorted place, vanished
    // ones removed; every other node stays as it is, with its expansion, the
    // selection and an edit in progress. A collapsed node showing the folder
    // elsewhere is listed afresh when opened. The desktop node is read as any
    // folder. `applied` runs once the node's own folder has been brought up
    // to date.
    void Relist(QTreeWidgetItem* node, std::function<void()> applied = {});

    // Context menu commands, by verb: "open", "copy", "paste", "rename",
    // "delete" (moves to the trash). Unknown verbs do nothing.
    void RunMenuCommand(const QString& verb, QTreeWidgetItem* node);
    void OpenNode(QTreeWidgetItem* node);
    void CopyNode(QTreeWidgetItem* node);
    // Copies the clipboard's files into the node's folder, away from the
    // window's thread; then reads the folder again, also away from it, and
    // brings its children up to date, reports "Paste of %s failed" for what
    // could not be copied, and raises PasteFinished.
    void PasteIntoNode(QTreeWidgetItem* node);
    void StartRenaming(QTreeWidgetItem* node);
    // Reports "Move of %s to Trash failed" when the system refuses.
    void MoveNodeToTrash(QTreeWidgetItem* node);

    // Renames the node's item; reports "Rename to %s failed" when the name is
    // refused, and the node keeps its text. Items that cannot be renamed are
    // left alone.
    void RenameNode(QTreeWidgetItem* node, const QString& typedName);
    // The label editor's confirmation. A refusal is reported once the edit
    // has been wound up, from the tree's next event.
    void CommitEditedName(const QModelIndex& index, const QString& typedName);

    // The node whose context menu is open, highlighted meanwhile without
    // being selected; null when no menu is open.
    QTreeWidgetItem* MenuTarget() const;
    bool IsMenuTarget(const QModelIndex& index) const { return menuTarget_.isValid() && menuTarget_ == index; }

    // Folders read away from the window thread (the top node at the start,
    // a first opening, a change, F5, opening again, after a paste) are read
    // with this from now on instead of from the file system: a way to try
    // the tree against a slow or stalled one.
    void SetBackgroundReader(TBackgroundListing::TReader reader);
    // Likewise for the probe of each folder among a listing's entries.
    void SetBackgroundProber(TEntryProbes::TProber prober);

    // The folder now watched; empty when none.
    QString WatchedFolder() const;

    // Scrolls so that the node's row is in view, and its name too where the
    // column is wider than the view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // A paste has ended: what was copied shows in the folder's children, and
    // any failure has been reported.
    void PasteFinished();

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
    // Runs a change of the node's children (which answers whether the
    // selected node left the tree on the way), then selects again the node
    // that was selected, or the one with its path, or the node itself, and
    // keeps the topmost row where it was.
    void KeepSelectionAcross(QTreeWidgetItem* node, const std::function<bool()>& change);
    void SelectAgain(QTreeWidgetItem* updated, const QString* selectedPath);
    void SelectionMoved();
    void FlushChange();
    QTreeWidgetItem* SelectedNode() const;
    bool Admits(TShellFolder* candidate);
    void RemoveNode(QTreeWidgetItem* node);
    void SizeColumnToContents();
    void ShowContextMenu(QTreeWidgetItem* node, const QPoint& globalPosition);
    // Reports the failure, if any; whether there was one.
    bool Report(const std::optional<QString>& failure);
    void Fail(const QString& message);
    void FailLater(const QString& message);

    QString rootFolder_;
    bool built_ = false;
    TSelectionReport report_;
    QPersistentModelIndex menuNode_;
    QPersistentModelIndex menuTarget_;
    std::unique_ptr<TShellNodeModel> nodes_;
    std::unique_ptr<TShellFolderWatch> watch_;
    std::unique_ptr<TShellNodeCommands> commands_;
};

}  // namespace korvanix
