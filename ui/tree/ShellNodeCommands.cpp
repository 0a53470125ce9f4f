/*
 * Carries out the commands chosen on a node of the file tree: opening, copying, pasting, renaming
 * and moving to the trash. Run checks that the command applies and hands it to a method whose
 * empty result means success and whose text goes to the report callback. Renaming takes two calls:
 * Run only opens the label editor, and Rename later takes the typed name. The disk is changed
 * first and the nodes after it, so a refused rename or trash move leaves the tree as it was.
 * Pasting alone does its file work on a worker thread and returns to the tree's thread to relist
 * and report.
 */
#include "ui/tree/ShellNodeCommands.h"

#include <memory>
#include <utility>

#include <QDesktopServices>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QThread>
#include <QTreeView>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/CurrentFolder.h"
#include "fileio/EntryCopy.h"
#include "fileio/EntryPaths.h"
#include "fileio/FolderEntries.h"
#include "fileio/Trash.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ShellFolder.h"
#include "ui/tree/ShellFolderWatch.h"
#include "ui/tree/ShellNodeModel.h"
#include "ui/tree/ShellPaste.h"
#include "ui/tree/ShellRename.h"
#include "ui/tree/ShellTreeNode.h"

namespace korvanix {

namespace {

QString ReasonOf(const Exception& failure) {
    return QString::fromStdString(failure.Message());
}

QString Shown(const std::string& name) {
    return FileNameForDisplay(FileNameFromByteString(name));
}

// The folder that holds the path: "/" for an entry of the top.
std::string FolderOfPath(const std::string& path) {
    // "/a/b" gives "/a". For "/a" the slash is at 0, where the cut would leave an empty string, so
    // "/" is returned; a path without a slash gives "/" too.
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// The report callback may be empty, as Report tests it; removeNode is called untested and so must
// hold a function.
TShellNodeCommands::TShellNodeCommands(QTreeView& tree, TShellNodeModel& nodes, TShellFolderWatch& watch,
                                       TRemoveNode removeNode, TReport report)
    : tree_(tree), nodes_(nodes), watch_(watch), removeNode_(std::move(removeNode)), report_(std::move(report)) {}

void TShellNodeCommands::Run(TShellCommand command, TShellTreeNode* node, std::function<void()> finished) {
    // A command turned down here drops `finished` without running it.
    if (node == nullptr || !CommandApplies(command, *node))
        return;
    switch (command) {
        case TShellCommand::Open:
            Report(Open(node));
            break;
        case TShellCommand::Copy:
            Report(Copy(node));
            break;
        case TShellCommand::Paste:
            // Returns instead of breaking, since `finished` has been moved into Paste and must
            // wait for the relisting.
            Paste(node, std::move(finished));
            return;
        case TShellCommand::Rename:
            // `finished` runs as soon as the editor has been asked for, not when a name has been
            // typed.
            StartRenaming(node);
            break;
        case TShellCommand::MoveToTrash:
            Report(MoveToTrash(node));
            break;
    }
    if (finished)
        finished();
}

void TShellNodeCommands::Report(const TResult& failure) const {
    if (failure && report_)
        report_(*failure);
}

// The item's default application starts in the item's folder.
TShellNodeCommands::TResult TShellNodeCommands::Open(TShellTreeNode* node) {
    const TShellFolder& item = *node;
    // A named local, so that the change of folder is still in force while openUrl runs; a
    // temporary would be gone before it.
    const CurrentFolderChange inFolder(FolderOfPath(item.PathBytes()));
    if (!inFolder.Changed() || QDesktopServices::openUrl(FileUrlOf(item.PathName())))
        return std::nullopt;
    return FailureText(QString::fromStdString(OpenFailedMessage(FileNameForDisplay(item.DisplayName()).toStdString())),
                       QString::fromLatin1(messages::kNoOpenHandler));
}

TShellNodeCommands::TResult TShellNodeCommands::Copy(TShellTreeNode* node) {
    CopyToClipboard({node->PathName()});
    return std::nullopt;
}

// A source that fails doesn't stop those after it. If "a" and "b" both fail for the same reason
// and "c" succeeds, the text names "a, b" and gives the reason once. Being static, it touches
// neither the nodes nor the view from the worker.
TShellNodeCommands::TResult TShellNodeCommands::PasteInto(const std::vector<std::string>& sources,
                                                          const std::string& folder) {
    QStringList names;
    QStringList reasons;  // each once
    for (const std::string& source : sources) {
        try {
            CopyInto(source, folder);
        } catch (const Exception& failure) {
            names << Shown(EntryNameOfPath(source));
            const QString reason = ReasonOf(failure);
            if (!reason.isEmpty() && !reasons.contains(reason))
                reasons << reason;
        }
    }
    if (names.isEmpty())
        return std::nullopt;
    return FailureText(QString::fromStdString(PasteFailedMessage(names.join(QStringLiteral(", ")).toStdString())),
                       reasons.join(QStringLiteral("; ")));
}

// A slow or stalled file system never holds up the window: the copying and
// then the reading of every node showing the folder run on workers.
void TShellNodeCommands::Paste(TShellTreeNode* node, std::function<void()> finished) {
    // Node and clipboard are read here, before the worker starts, and kept as values: the node may
    // have left the tree by the time the copying ends.
    const std::string target = node->PathBytes();
    const QString shownTarget = node->PathName();
    const std::vector<std::string> sources = PathsOnClipboard();
    // Shared by both lambdas, so it outlives this call. The worker writes it before the thread
    // finishes and the tree's thread reads it only afterwards, so it needs no lock.
    auto failure = std::make_shared<TResult>();
    QThread* copying = QThread::create([sources, target, failure] { *failure = PasteInto(sources, target); });
    // With the tree as context the lambda runs on the tree's thread, and is dropped if the tree is
    // destroyed first.
    QObject::connect(copying, &QThread::finished, &tree_, [this, shownTarget, failure, finished = std::move(finished)] {
        // Relists after a failure as well, because some of the sources may have been copied. Where
        // no node shows the folder any more, the callback runs at once, so the failure is still
        // reported.
        nodes_.RelistFolder(shownTarget, [this, failure, finished] {
            Report(*failure);
            if (finished)
                finished();
        });
    });
    // Tied to the thread object and not to the tree, so the thread is freed even when the tree has
    // gone. Both connections are made before start(), so that the end of a short copy isn't
    // missed.
    QObject::connect(copying, &QThread::finished, copying, &QObject::deleteLater);
    copying->start();
}

void TShellNodeCommands::StartRenaming(TShellTreeNode* node) {
    if (node->IsEditable())
        tree_.edit(nodes_.IndexOf(node));
}

void TShellNodeCommands::Rename(TShellTreeNode* node, const QString& typedName) {
    Report(NewName(node, typedName));
}

TShellNodeCommands::TResult TShellNodeCommands::NewName(TShellTreeNode* node, const QString& typedName) {
    TShellTreeNode* item = node;
    // The editor starts from the shown name, so a name left as it was shown
    // is no new name, even where the shown name is not the name's bytes.
    if (item == nullptr || !item->IsEntryOfFolder() || typedName == item->DisplayName() ||
        typedName == FileNameForDisplay(item->DisplayName()))
        return std::nullopt;
    const std::string newName = FileNameByteString(typedName);
    try {
        RenameEntry(item->Parent()->PathBytes(), std::string(item->Name()), typedName);
    } catch (const Exception& failure) {
        return RenameFailedText(typedName, ReasonOf(failure));
    }
    // Reached only once the entry has its new name on disk; a refused name returns above with the
    // node unchanged.
    item->Renamed(newName);
    nodes_.Changed(item);
    // Every other node showing the folder hears of it as of a change; the
    // mark is gone once that reading is in, whether it reached the node or not.
    if (TShellTreeNode* parent = item->Parent()) {
        // Set before the relisting is asked for: the model skips a node that carries the mark, so
        // this parent keeps its children as they are while other nodes showing the same folder are
        // updated.
        parent->PassNextListing();
        // The parent may leave the tree before the reading is in; a persistent index then turns
        // invalid, where a plain pointer would dangle.
        const QPersistentModelIndex passed(nodes_.IndexOf(parent));
        nodes_.RelistFolder(parent->PathName(), [passed] {
            if (TShellTreeNode* still = TShellItemModel::NodeAt(passed))
                still->TakePassNextListing();
        });
    }
    watch_.FolderRenamed();
    return std::nullopt;
}

TShellNodeCommands::TResult TShellNodeCommands::MoveToTrash(TShellTreeNode* node) {
    const TShellFolder& item = *node;
    // Both paths are taken while the node is certain to exist; after removeNode_ neither `node`
    // nor `item` may be used.
    const std::string path = item.PathBytes();
    const QString folder = item.Parent()->PathName();
    try {
        // Qualified, since the plain name would find this member function, which takes a node and
        // not a path.
        korvanix::MoveToTrash(path);
    } catch (const Exception& failure) {
        return FailureText(
            QString::fromStdString(MoveToTrashFailedMessage(FileNameForDisplay(item.DisplayName()).toStdString())),
            ReasonOf(failure));
    }
    // The node goes only when its entry has really left the path; otherwise it stays and no
    // failure is reported.
    if (!EntryExists(path)) {
        removeNode_(node);
        // Every node showing the folder hears of it as of a change.
        nodes_.RelistFolder(folder, {});
    }
    return std::nullopt;
}

}  // namespace korvanix
