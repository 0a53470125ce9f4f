#include "ShellPaste.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include "ShellDirectory.h"
#include "ShellFolder.h"
#include "failure/Failure.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

// "photo.bmp" -> ("photo", ".bmp"); names without a dot past their first
// character have no extension.
std::pair<QString, QString> SplitExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

QString CanonicalPath(const QString& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(FileNameBytes(path).constData(), nullptr),
                                                         &std::free);
    return resolved ? FileNameFromBytes(QByteArray(resolved.get())) : QString();
}

bool IsInside(const QString& path, const QString& folder) {
    const QString canonicalPath = CanonicalPath(path);
    const QString canonicalFolder = CanonicalPath(folder);
    return !canonicalPath.isEmpty() &&
           (canonicalPath == canonicalFolder || IsPathBelow(canonicalPath, canonicalFolder));
}

QString ErrorText(int error) {
    return QString::fromStdString(SystemErrorText(error != 0 ? error : EIO));
}

// The system's text for the error just met; errno is read before anything
// else can change it.
QString SystemReason() {
    return ErrorText(errno);
}

void CopyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = ReadAll(from, buffer, sizeof buffer);
        WriteAll(to, buffer, got);
        if (got < sizeof buffer)
            return;
    }
}

// Only a regular file is read: opened without blocking, so a pipe or device
// that took the file's place since it was looked at cannot stall the copy.
// A copy that fails part way is removed.
std::optional<QString> CopyRegularFile(const QString& source, const QString& target) {
    OpenedFile from;
    try {
        from = OpenRegularFile(FileNameBytes(source).toStdString(), Access::Read, Links::DoNotFollow);
    } catch (const Exception& refusal) {
        if (refusal.Error() == 0 || refusal.Error() == EISDIR)
            return QString::fromLatin1(messages::kNotCopiedKind);
        return ErrorText(refusal.Error());
    }
    const QByteArray targetBytes = FileNameBytes(target);
    FileDescriptor to(
        ::open(targetBytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, from.status.st_mode & 07777));
    if (!to.IsOpen())
        return SystemReason();
    try {
        CopyBytes(from.descriptor.Get(), to.Get());
        to.Close();
    } catch (const Exception& failure) {
        ::unlink(targetBytes.constData());
        return ErrorText(failure.Error());
    }
    return std::nullopt;
}

std::optional<QString> CopyLink(const QString& source, const QString& target) {
    char destination[PATH_MAX];
    const ssize_t length = readlink(FileNameBytes(source).constData(), destination, sizeof destination);
    if (length < 0)
        return SystemReason();
    if (length == static_cast<ssize_t>(sizeof destination))
        return ErrorText(ENAMETOOLONG);
    if (symlink(QByteArray(destination, length).constData(), FileNameBytes(target).constData()) != 0)
        return SystemReason();
    return std::nullopt;
}

std::optional<QString> CopyEntry(const QString& source, const QString& target);

// Copies every entry it can, and says why the first one that failed did.
std::optional<QString> CopyFolder(const QString& source, const QString& target, mode_t mode) {
    if (::mkdir(FileNameBytes(target).constData(), (mode & 07777) | S_IRWXU) != 0)
        return SystemReason();
    DIR* folder = opendir(FileNameBytes(source).constData());
    if (folder == nullptr)
        return SystemReason();
    std::optional<QString> firstFailure;
    while (const dirent* entry = readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QString entryName = FileNameFromBytes(name);
        std::optional<QString> failure = CopyEntry(JoinPath(source, entryName), JoinPath(target, entryName));
        if (failure && !firstFailure)
            firstFailure = std::move(failure);
    }
    closedir(folder);
    return firstFailure;
}

// Regular files, folders (whole) and links (as links); pipes, devices and
// sockets are refused.
std::optional<QString> CopyEntry(const QString& source, const QString& target) {
    struct stat status {};
    if (lstat(FileNameBytes(source).constData(), &status) != 0)
        return SystemReason();
    if (S_ISLNK(status.st_mode))
        return CopyLink(source, target);
    if (S_ISDIR(status.st_mode))
        return CopyFolder(source, target, status.st_mode);
    if (S_ISREG(status.st_mode))
        return CopyRegularFile(source, target);
    return QString::fromLatin1(messages::kNotCopiedKind);
}

}  // namespace

void CopyToClipboard(const QStringList& paths) {
    QList<QUrl> urls;
    QStringList shown;
    QByteArray desktopList = "copy";
    for (const QString& path : paths) {
        const QUrl url = FileUrlOf(path);
        urls << url;
        shown << FileNameForDisplay(path);
        desktopList += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(shown.join(u'\n'));
    // File managers of the desktop read this to tell a copy from a cut.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), desktopList);
    QApplication::clipboard()->setMimeData(data);
}

QStringList PathsOnClipboard() {
    QStringList paths;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << PathOfFileUrl(url);
    return paths;
}

QString FreeCopyName(const QString& folder, const QString& name) {
    if (!EntryExists(JoinPath(folder, name)))
        return name;
    const auto [base, extension] = SplitExtension(name);
    QString candidate = base + QStringLiteral(" (copy)") + extension;
    for (int n = 2; EntryExists(JoinPath(folder, candidate)); ++n)
        candidate = base + QStringLiteral(" (copy %1)").arg(n) + extension;
    return candidate;
}

std::optional<QString> CopyInto(const QString& source, const QString& folder) {
    struct stat status {};
    if (lstat(FileNameBytes(source).constData(), &status) != 0)
        return SystemReason();
    if (S_ISDIR(status.st_mode) && IsInside(folder, source))
        return QString::fromLatin1(messages::kCopyIntoItself);
    const QString name = EntryNameOf(source);
    return CopyEntry(source, JoinPath(folder, FreeCopyName(folder, name)));
}

}  // namespace korvanix
