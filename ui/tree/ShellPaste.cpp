/*
 * Turns paths into clipboard data and back. Copying offers the same entries in three forms: URLs,
 * readable text and the desktop's own list; pasting reads only the URLs and leaves out those that
 * are not local files.
 */
#include "ui/tree/ShellPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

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
        // For two paths the list reads "copy", then one encoded URL on each following line, with
        // no line break at the end.
        desktopList += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(shown.join(u'\n'));
    // File managers of the desktop read this to tell a copy from a cut.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), desktopList);
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

std::vector<std::string> PathsOnClipboard() {
    std::vector<std::string> paths;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(PathBytesOfFileUrl(url));
    return paths;
}

}  // namespace korvanix
