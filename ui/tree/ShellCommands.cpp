#include "ShellCommands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <QDesktopServices>

#include "ShellFolder.h"
#include "ShellPaste.h"
#include "ShellRename.h"
#include "ShellTrash.h"
#include "failure/Messages.h"
#include "ui/common/FileNames.h"

namespace korvanix {

namespace {

// What failed, then why on a second line.
QString FailureText(const std::string& what, const QString& why) {
    return QString::fromStdString(WithWhy(what, why.toStdString()));
}

std::string ShownName(const TShellFolder& item) {
    return FileNameForDisplay(item.DisplayName()).toStdString();
}

}  // namespace

TShellCommands::TResult TShellCommands::Open(const TShellFolder& item) {
    const QString path = item.PathName();
    if (path.isEmpty())
        return std::nullopt;
    const std::unique_ptr<char, decltype(&std::free)> previous(getcwd(nullptr, 0), &std::free);
    const QByteArray folder = FileNameBytes(path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1)));
    if (previous == nullptr || ::chdir(folder.constData()) != 0)
        return std::nullopt;
    const bool opened = QDesktopServices::openUrl(FileUrlOf(path));
    if (::chdir(previous.get()) != 0)
        qWarning("Cannot return to the working folder");
    if (opened)
        return std::nullopt;
    return FailureText(OpenFailedMessage(ShownName(item)), QString::fromLatin1(messages::kNoOpenHandler));
}

TShellCommands::TResult TShellCommands::Copy(const TShellFolder& item) {
    if (item.IsEntryOfFolder())
        CopyToClipboard({item.PathName()});
    return std::nullopt;
}

bool TShellCommands::CanPasteInto(const TShellFolder& item) {
    return item.IsFolder() && !item.PathName().isEmpty() && !PathsOnClipboard().isEmpty();
}

TShellCommands::TResult TShellCommands::Paste(const QStringList& sources, const QString& folder) {
    QStringList names;
    QStringList reasons;  // each once
    for (const QString& source : sources) {
        const std::optional<QString> reason = CopyInto(source, folder);
        if (!reason)
            continue;
        names << FileNameForDisplay(EntryNameOf(source));
        if (!reason->isEmpty() && !reasons.contains(*reason))
            reasons << *reason;
    }
    if (names.isEmpty())
        return std::nullopt;
    return FailureText(PasteFailedMessage(names.join(QStringLiteral(", ")).toStdString()),
                       reasons.join(QStringLiteral("; ")));
}

TShellCommands::TResult TShellCommands::Rename(TShellFolder& item, const QString& typedName) {
    // The editor starts from the shown name, so a name left as it was shown
    // is no new name, even where the shown name is not the name's bytes.
    if (!item.IsEntryOfFolder() || typedName == item.RelativeID() || typedName == FileNameForDisplay(item.RelativeID()))
        return std::nullopt;
    // The refusal names the typed name only; why the rename failed is not shown.
    if (RenameEntry(item.Parent()->PathName(), item.RelativeID(), typedName).has_value())
        return RenameFailedText(typedName);
    item.Renamed(typedName);
    return std::nullopt;
}

TShellCommands::TResult TShellCommands::MoveToTrash(const TShellFolder& item) {
    if (!item.IsEntryOfFolder())
        return std::nullopt;
    const std::optional<QString> reason = korvanix::MoveToTrash(item.PathName());
    if (!reason)
        return std::nullopt;
    return FailureText(MoveToTrashFailedMessage(ShownName(item)), *reason);
}

}  // namespace korvanix
