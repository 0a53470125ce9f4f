#include "ShellPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "ShellDirectory.h"
#include "ShellFolder.h"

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

bool IsInside(const QString& path, const QString& folder) {
    const QString canonicalPath = QFileInfo(path).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalPath.isEmpty() &&
           (canonicalPath == canonicalFolder || canonicalPath.startsWith(JoinPath(canonicalFolder, QString())));
}

bool CopyEntry(const QString& source, const QString& target);

bool CopyFolder(const QString& source, const QString& target) {
    if (!QDir().mkdir(target))
        return false;
    const QDir folder(source);
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool allCopied = true;
    for (const QString& name : names)
        allCopied = CopyEntry(JoinPath(source, name), JoinPath(target, name)) && allCopied;
    return allCopied;
}

bool CopyEntry(const QString& source, const QString& target) {
    const QFileInfo info(source);
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), target);
    if (info.isDir())
        return CopyFolder(source, target);
    return QFile::copy(source, target);
}

}  // namespace

void CopyToClipboard(const QStringList& paths) {
    QList<QUrl> urls;
    QByteArray desktopList = "copy";
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(path);
        urls << url;
        desktopList += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(paths.join(u'\n'));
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
            paths << url.toLocalFile();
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

bool CopyInto(const QString& source, const QString& folder) {
    const QFileInfo info(source);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isDir() && !info.isSymLink() && IsInside(folder, source))
        return false;
    const QString name = info.fileName();
    return CopyEntry(source, JoinPath(folder, FreeCopyName(folder, name)));
}

}  // namespace korvanix
