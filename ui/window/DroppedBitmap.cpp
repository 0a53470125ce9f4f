#include "DroppedBitmap.h"

#include <sys/stat.h>

#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "BitmapTreeFilter.h"

namespace korvanix {

namespace {

// The path's bytes exactly as the address encodes them, so that a name that
// is not UTF-8 still reaches its own file.
QByteArray PathBytes(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

bool IsFolder(const QByteArray& path) {
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::optional<QString> DroppedBitmapPath(const QMimeData& data) {
    if (!data.hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return std::nullopt;
    const QByteArray path = PathBytes(urls.first());
    const QString name = QFile::decodeName(path.mid(path.lastIndexOf('/') + 1));
    if (!PassesFilterPattern(QString::fromLatin1(kBitmapFilterPattern), false, name) || IsFolder(path))
        return std::nullopt;
    return QFile::decodeName(path);
}

}  // namespace korvanix
