/*
 * Supplies the child entries of any tree node. The empty path gives a sequence put together here,
 * with its volumes parsed out of the system's mount table; any other path goes on to the reading
 * process. Mount paths stay bytes until their escapes are undone, and only then become text.
 */
#include "ui/tree/ShellDesktop.h"

#include <algorithm>

#include <QDir>
#include <QStandardPaths>

#include "fileio/EntryPaths.h"
#include "fileio/FolderEntries.h"
#include "fileio/OpenRegularFile.h"
#include "ui/common/FileNames.h"
#include "ui/tree/ShellReaderProcess.h"

namespace korvanix {
namespace {

// The mount table writes blanks, tabs, newlines and backslashes as \ooo.
QByteArray UnescapeMountPath(const QByteArray& field) {
    QByteArray path;
    path.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // All three digits must lie inside the field. For the four bytes \040, i is 0 and i + 3 is
        // 3, so the sequence is decoded, to 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Three octal digits reach 511, more than a byte holds; such a sequence is copied as
            // it stands, as is one that is no octal number.
            if (ok && code < 256) {
                path.append(char(code));
                // Together with the loop's own step this passes the backslash and its three
                // digits.
                i += 3;
                continue;
            }
        }
        path.append(field[i]);
    }
    return path;
}

bool IsUnderRemovableMediaFolder(const QString& path) {
    for (const char* top : {"/media/", "/run/media/", "/mnt/"}) {
        const QString prefix = QString::fromLatin1(top);
        if (path.startsWith(prefix) && path.size() > prefix.size())
            return true;
    }
    return false;
}

QString LastComponent(const QString& path) {
    return FileNameFromByteString(EntryNameOfPath(FileNameByteString(path)));
}

}  // namespace

std::vector<QString> RemovableMountPoints(const QByteArray& mountTable) {
    std::vector<QString> points;
    for (const QByteArray& line : mountTable.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // An empty line, such as the one after a final newline, splits into a single field and
        // names no mount point.
        if (fields.size() < 2)
            continue;
        const QString point = FileNameFromBytes(UnescapeMountPath(fields[1]));
        if (IsUnderRemovableMediaFolder(point) && std::find(points.begin(), points.end(), point) == points.end())
            points.push_back(point);
    }
    return points;
}

std::vector<TDesktopEntry> DesktopEntries() {
    std::vector<TDesktopEntry> entries;
    const QString home = QDir::homePath();
    entries.push_back({home, LastComponent(home), TDesktopEntryKind::Home});

    // The desktop folder shows on its own unless it is home itself. Both are
    // looked at in the reading process: either may lie on a share that no
    // longer answers.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const EntryIdentity desktopId = desktop.isEmpty() ? EntryIdentity() : FolderIdApart(desktop);
    // An unknown identity leaves the desktop folder out. Comparing identities instead of paths
    // also recognises home when a link leads there.
    if (desktopId.known && desktopId != FolderIdApart(home))
        entries.push_back({desktop, LastComponent(desktop), TDesktopEntryKind::DesktopFolder});

    entries.push_back({QStringLiteral("/"), QStringLiteral("/"), TDesktopEntryKind::FileSystemTop});

    // /proc files report no size; read them to the end, bounded.
    constexpr std::size_t kMaxMountTableBytes = 4 << 20;
    const std::string mounts = ReadRegularFileStart("/proc/self/mounts", kMaxMountTableBytes);
    for (const QString& point : RemovableMountPoints(QByteArray::fromStdString(mounts)))
        entries.push_back({point, LastComponent(point), TDesktopEntryKind::Volume});
    return entries;
}

std::optional<TPackedEntries> ReadNodeEntries(const QString& folder) {
    if (!folder.isEmpty())
        return ReadVisibleEntriesApart(folder);
    TPackedEntries entries;
    // The absolute path stands in for the name, and each entry is put down as a folder without
    // being looked at.
    for (const TDesktopEntry& entry : DesktopEntries())
        entries.Add({FileNameByteString(entry.path), true, entry.displayName, entry.kind});
    return entries;
}

}  // namespace korvanix
