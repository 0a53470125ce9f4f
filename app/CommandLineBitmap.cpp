/*
 * Picks the bitmap argument out of the command line and turns its raw bytes into a path.
 */
#include "app/CommandLineBitmap.h"

#include <QUrl>

#include "ui/common/FileNames.h"

namespace korvanix {

std::optional<QByteArray> ArgumentAfterOptionsEnd(int argc, char** argv) {
    if (argc < 2 || QByteArray(argv[1]) != "--")
        return std::nullopt;
    return argc > 2 ? QByteArray(argv[2]) : QByteArray();
}

QString BitmapPathOfArgument(const QByteArray& argument) {
    if (argument.left(5).compare("file:", Qt::CaseInsensitive) == 0) {
        const QUrl url = QUrl::fromEncoded(argument, QUrl::StrictMode);
        const bool local = url.host().isEmpty() || url.host().compare("localhost", Qt::CaseInsensitive) == 0;
        if (url.isValid() && url.isLocalFile() && local && !url.hasQuery() && !url.hasFragment())
            return PathOfFileUrl(url);
    }
    return FileNameFromBytes(argument);
}

}  // namespace korvanix
