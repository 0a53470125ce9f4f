#include "ShellPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include "fileio/EntryCopy.h"
#include "ui/common/FileNames.h"

namespace korvanix {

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
    return FileNameFromByteString(FreeCopyName(FileNameByteString(folder), FileNameByteString(name)));
}

void CopyInto(const QString& source, const QString& folder) {
    CopyInto(FileNameByteString(source), FileNameByteString(folder));
}

}  // namespace korvanix
