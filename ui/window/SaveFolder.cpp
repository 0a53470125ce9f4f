/*
 * Gives the save dialog a path it can take as text for a folder whose name is not UTF-8, and maps
 * the chosen name back; an empty standIn_ marks the case where names pass through unchanged in
 * both directions.
 */
#include "ui/window/SaveFolder.h"

#include "fileio/FolderHandle.h"
#include "ui/common/FileNames.h"

namespace korvanix {

SaveFolder::SaveFolder(const QString& proposedName) : proposed_(proposedName) {
    const qsizetype slash = proposedName.lastIndexOf(u'/');
    QString folder =
        slash >= 0 ? proposedName.left(slash) : FileNameFromBytes(QByteArray::fromStdString(CurrentFolderPath()));
    // left(0) is empty for "/a.ico", so the root is put back.
    if (slash == 0)
        folder = QStringLiteral("/");
    if (folder.isEmpty() || IsUtf8FileName(folder))
        return;
    held_ = OpenFolderHandle(FileNameBytes(folder).toStdString());
    if (!held_.IsOpen())
        return;  // gone: the dialog goes where it can
    folder_ = folder;
    name_ = proposedName.mid(slash + 1);
    standIn_ = QString::fromStdString(DescriptorPath(held_));
}

QString SaveFolder::DialogSelection() const {
    return standIn_.isEmpty() ? proposed_ : standIn_ + u'/' + name_;
}

QString SaveFolder::Answer(const QString& chosen) const {
    if (standIn_.isEmpty() || !chosen.startsWith(standIn_ + u'/'))
        return chosen;
    // With folder_ F, "/proc/self/fd/7/a.ico" becomes "F/a.ico".
    return (folder_.endsWith(u'/') ? folder_ : folder_ + u'/') + chosen.mid(standIn_.size() + 1);
}

}  // namespace korvanix
