#include "DroppedBitmap.h"

#include <sys/stat.h>

#include <QMimeData>
#include <QUrl>

#include "BitmapTreeFilter.h"
#include "ui/common/FileNames.h"

namespace korvanix {

namespace {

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
    // The path keeps the name's exact bytes, so that a name that is not
    // UTF-8 still reaches its own file.
    const QString path = PathOfFileUrl(urls.first());
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (!PassesFilterPattern(QString::fromLatin1(kBitmapFilterPattern), false, name) || IsFolder(FileNameBytes(path)))
        return std::nullopt;
    return path;
}

}  // namespace korvanix
