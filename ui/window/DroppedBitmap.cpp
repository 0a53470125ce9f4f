#include "ui/window/DroppedBitmap.h"

#include <QMimeData>
#include <QUrl>

#include "fileio/FolderEntries.h"
#include "ui/common/FileNames.h"
#include "ui/window/BitmapTreeFilter.h"

namespace korvanix {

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
    if (!PassesFilterPattern(QString::fromLatin1(kBitmapFilterPattern), false, name) ||
        IsFolderPath(FileNameByteString(path)))
        return std::nullopt;
    return path;
}

}  // namespace korvanix
