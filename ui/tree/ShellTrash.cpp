/*
 * Moves an entry to the trash by one of two routes. A name that is valid UTF-8 goes through Qt's
 * own trash call; any other is moved by its bytes, first claiming a name with an information file,
 * then filling that file, then renaming the entry. The second route passes its failure reason back
 * through errno.
 */
#include "ShellTrash.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include "ShellFolder.h"
#include "failure/Failure.h"
#include "fileio/FileDescriptor.h"
#include "fileio/ReadWrite.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

// Claims a free name in the trash by creating its information file, as the
// desktop's trash does: "name", then "name.2", "name.3", ...
FileDescriptor CreateTrashInfo(const QByteArray& infoFolder, const QByteArray& name, QByteArray& claimed) {
    for (int n = 1; n < 10000; ++n) {
        claimed = n == 1 ? name : name + '.' + QByteArray::number(n);
        const QByteArray info = infoFolder + '/' + claimed + ".trashinfo";
        // O_EXCL makes the check and the claim one step, so two programs cannot take the same
        // name. Only EEXIST leads to the next number; other errors end the search with a closed
        // descriptor.
        FileDescriptor descriptor(::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (descriptor.IsOpen() || errno != EEXIST)
            return descriptor;
    }
    return FileDescriptor();
}

// The home trash move of the desktop's trash layout, by the entry's bytes.
bool MoveToHomeTrash(const QString& path) {
    const QString trash =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return false;
    const QByteArray trashBytes = QFile::encodeName(trash);
    QByteArray claimed;
    FileDescriptor info = CreateTrashInfo(trashBytes + "/info", FileNameBytes(EntryNameOf(path)), claimed);
    if (!info.IsOpen())
        return false;
    // Percent encoding keeps the slashes and turns other special bytes into ASCII: a space becomes
    // %20, the byte FF becomes %FF.
    const QByteArray content = "[Trash Info]\nPath=" + FileNameBytes(path).toPercentEncoding("/") +
                               "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + "\n";
    const QByteArray infoPath = trashBytes + "/info/" + claimed + ".trashinfo";
    try {
        WriteAll(info.Get(), content.constData(), static_cast<size_t>(content.size()));
        info.Close();
    } catch (const Exception& failure) {
        ::unlink(infoPath.constData());
        // Set after the unlink, which may change errno itself, because MoveToTrash builds its text
        // from it.
        errno = failure.Error();
        return false;
    }
    // A rename cannot cross file systems; on failure the entry stays in place and its claim is
    // withdrawn.
    if (::rename(FileNameBytes(path).constData(), (trashBytes + "/files/" + claimed).constData()) != 0) {
        ::unlink(infoPath.constData());
        return false;
    }
    return true;
}

}  // namespace

std::optional<QString> MoveToTrash(const QString& path) {
    if (!IsUtf8FileName(path)) {
        // Cleared so that an error left by an earlier call is not reported; zero afterwards gives
        // the empty text.
        errno = 0;
        if (MoveToHomeTrash(path))
            return std::nullopt;
        return errno != 0 ? QString::fromStdString(SystemErrorText(errno)) : QString();
    }
    // The trash goes under the user's data folder, which must exist first.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QFile entry(path);
    if (entry.moveToTrash())
        return std::nullopt;
    return entry.errorString();
}

}  // namespace korvanix
