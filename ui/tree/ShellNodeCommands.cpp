#include "ui/tree/ShellNodeCommands.h"

#include <memory>
#include <utility>

#include <QDesktopServices>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QThread>
#include <QTreeWidget>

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
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

TShellNodeCommands::TShellNodeCommands(QTreeWidget& tree, TShellNodeModel& nodes, TShellFolderWatch& watch,
                                       TRemoveNode removeNode, TReport report)
    : tree_(tree), nodes_(nodes), watch_(watch), removeNode_(std::move(removeNode)), report_(std::move(report)) {}

void TShellNodeCommands::Run(TShellCommand command, QTreeWidgetItem* node, std::function<void()> finished) {
    const TShellFolder* folder = FolderOf(node);
    if (folder == nullptr || !CommandApplies(command, *folder))
        return;
    switch (command) {
        case TShellCommand::Open:
            Report(Open(node));
            break;
        case TShellCommand::Copy:
            Report(Copy(node));
            break;
        case TShellCommand::Paste:
            Paste(node, std::move(finished));
            return;
        case TShellCommand::Rename:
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
TShellNodeCommands::TResult TShellNodeCommands::Open(QTreeWidgetItem* node) {
    const TShellFolder& item = *FolderOf(node);
    const CurrentFolderChange inFolder(FolderOfPath(item.PathBytes()));
    if (!inFolder.Changed() || QDesktopServices::openUrl(FileUrlOf(item.PathName())))
        return std::nullopt;
    return FailureText(QString::fromStdString(OpenFailedMessage(FileNameForDisplay(item.DisplayName()).toStdString())),
                       QString::fromLatin1(messages::kNoOpenHandler));
}

TShellNodeCommands::TResult TShellNodeCommands::Copy(QTreeWidgetItem* node) {
    CopyToClipboard({FolderOf(node)->PathName()});
    return std::nullopt;
}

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
void TShellNodeCommands::Paste(QTreeWidgetItem* node, std::function<void()> finished) {
    const std::string target = FolderOf(node)->PathBytes();
    const QString shownTarget = FolderOf(node)->PathName();
    const std::vector<std::string> sources = PathsOnClipboard();
    auto failure = std::make_shared<TResult>();
    QThread* copying = QThread::create([sources, target, failure] { *failure = PasteInto(sources, target); });
    QObject::connect(copying, &QThread::finished, &tree_, [this, shownTarget, failure, finished = std::move(finished)] {
        nodes_.RelistFolder(shownTarget, [this, failure, finished] {
            Report(*failure);
            if (finished)
                finished();
        });
    });
    QObject::connect(copying, &QThread::finished, copying, &QObject::deleteLater);
    copying->start();
}

void TShellNodeCommands::StartRenaming(QTreeWidgetItem* node) {
    if (node->flags() & Qt::ItemIsEditable)
        tree_.editItem(node, 0);
}

void TShellNodeCommands::Rename(QTreeWidgetItem* node, const QString& typedName) {
    Report(NewName(node, typedName));
}

TShellNodeCommands::TResult TShellNodeCommands::NewName(QTreeWidgetItem* node, const QString& typedName) {
    TShellFolder* item = FolderOf(node);
    // The editor starts from the shown name, so a name left as it was shown
    // is no new name, even where the shown name is not the name's bytes.
    if (item == nullptr || !item->IsEntryOfFolder() || typedName == item->DisplayName() ||
        typedName == FileNameForDisplay(item->DisplayName()))
        return std::nullopt;
    const std::string newName = FileNameByteString(typedName);
    try {
        RenameEntry(item->Parent()->PathBytes(), item->Name(), typedName);
    } catch (const Exception& failure) {
        return RenameFailedText(typedName, ReasonOf(failure));
    }
    item->Renamed(newName);
    node->setText(0, FileNameForDisplay(item->DisplayName()));
    // Every other node showing the folder hears of it as of a change; the
    // mark is gone once that reading is in, whether it reached the node or not.
    if (TShellTreeNode* parent = AsShellNode(node->parent())) {
        parent->PassNextListing();
        const QPersistentModelIndex passed(tree_.indexFromItem(parent));
        nodes_.RelistFolder(item->Parent()->PathName(), [this, passed] {
            if (TShellTreeNode* still = passed.isValid() ? AsShellNode(tree_.itemFromIndex(passed)) : nullptr)
                still->TakePassNextListing();
        });
    }
    watch_.FolderRenamed();
    return std::nullopt;
}

TShellNodeCommands::TResult TShellNodeCommands::MoveToTrash(QTreeWidgetItem* node) {
    const TShellFolder& item = *FolderOf(node);
    const std::string path = item.PathBytes();
    const QString folder = item.Parent()->PathName();
    try {
        korvanix::MoveToTrash(path);
    } catch (const Exception& failure) {
        return FailureText(
            QString::fromStdString(MoveToTrashFailedMessage(FileNameForDisplay(item.DisplayName()).toStdString())),
            ReasonOf(failure));
    }
    if (!EntryExists(path)) {
        removeNode_(node);
        // Every node showing the folder hears of it as of a change.
        nodes_.RelistFolder(folder, {});
    }
    return std::nullopt;
}

}  // namespace korvanix
