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
#include "failure/Failure.h"
#include "fileio/Trash.h"
#include "ui/common/FileNames.h"

namespace korvanix {

namespace {

// As the load failures do: what failed, then why on a second line.
QString FailureText(const QString& what, const QString& reason) {
    return reason.isEmpty() ? what : what + u'\n' + reason;
}

QString ReasonOf(const Exception& failure) {
    return QString::fromStdString(failure.Message());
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
    return FailureText(QStringLiteral("Open of ") + FileNameForDisplay(item.DisplayName()) + QStringLiteral(" failed"),
                       QString::fromLatin1(kNoOpenHandler));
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
        try {
            CopyInto(source, folder);
        } catch (const Exception& failure) {
            names << FileNameForDisplay(EntryNameOf(source));
            const QString reason = ReasonOf(failure);
            if (!reason.isEmpty() && !reasons.contains(reason))
                reasons << reason;
        }
    }
    if (names.isEmpty())
        return std::nullopt;
    return FailureText(QStringLiteral("Paste of ") + names.join(QStringLiteral(", ")) + QStringLiteral(" failed"),
                       reasons.join(QStringLiteral("; ")));
}

TShellCommands::TResult TShellCommands::Rename(TShellFolder& item, const QString& typedName) {
    // The editor starts from the shown name, so a name left as it was shown
    // is no new name, even where the shown name is not the name's bytes.
    if (!item.IsEntryOfFolder() || typedName == item.RelativeID() || typedName == FileNameForDisplay(item.RelativeID()))
        return std::nullopt;
    try {
        RenameEntry(item.Parent()->PathName(), item.RelativeID(), typedName);
    } catch (const Exception& failure) {
        return RenameFailedText(typedName, ReasonOf(failure));
    }
    item.Renamed(typedName);
    return std::nullopt;
}

TShellCommands::TResult TShellCommands::MoveToTrash(const TShellFolder& item) {
    if (!item.IsEntryOfFolder())
        return std::nullopt;
    try {
        korvanix::MoveToTrash(FileNameByteString(item.PathName()));
    } catch (const Exception& failure) {
        return FailureText(
            QStringLiteral("Move of ") + FileNameForDisplay(item.DisplayName()) + QStringLiteral(" to Trash failed"),
            ReasonOf(failure));
    }
    return std::nullopt;
}

}  // namespace korvanix
