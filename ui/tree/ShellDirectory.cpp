#include "ShellDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "ShellFolder.h"
#include "failure/Failure.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

// Closes the directory stream on every path out.
class DirectoryStream {
public:
    explicit DirectoryStream(const QString& folder) : dir_(opendir(FileNameBytes(folder).constData())) {}
    ~DirectoryStream() {
        if (dir_)
            closedir(dir_);
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    dirent* Next() { return readdir(dir_); }
    int Descriptor() const { return dirfd(dir_); }

private:
    DIR* dir_;
};

bool StartsWithDot(const char* name) {
    return name[0] == '.';
}

// Links and file systems that do not report the type are asked once more,
// following links, so a link to a folder counts as a folder.
bool IsFolderEntry(int folderDescriptor, const dirent* entry) {
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    struct stat status {};
    return fstatat(folderDescriptor, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// The ".hidden" list, read at most once and only when a name needs checking.
class HiddenList {
public:
    explicit HiddenList(const QString& folder) : folder_(folder) {}
    bool Contains(const QString& name) {
        if (!names_)
            names_ = HiddenNames(folder_);
        return names_->contains(name);
    }

private:
    QString folder_;
    std::optional<QSet<QString>> names_;
};

TFolderId IdOf(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
}

}  // namespace

bool EntryExists(const QString& path) {
    struct stat status {};
    return lstat(FileNameBytes(path).constData(), &status) == 0;
}

QSet<QString> HiddenNames(const QString& folder) {
    QSet<QString> names;
    // Opened without blocking and read only when it is a regular file, so
    // that a pipe or device of that name cannot stall the tree.
    // A list longer than this is not a list of names; read no more of it.
    constexpr std::size_t kMaxHiddenFileBytes = 1 << 20;
    QByteArray content(qsizetype(kMaxHiddenFileBytes), Qt::Uninitialized);
    try {
        const OpenedFile file =
            OpenRegularFile(FileNameBytes(folder + QStringLiteral("/.hidden")).toStdString(), Access::Read);
        content.truncate(qsizetype(ReadAll(file.descriptor.Get(), content.data(), kMaxHiddenFileBytes)));
    } catch (const Exception&) {
        return names;  // no list, or none that can be read: nothing is hidden
    }
    for (const QByteArray& line : content.split('\n')) {
        QByteArray name = line;
        if (name.endsWith('\r'))
            name.chop(1);
        if (!name.isEmpty())
            names.insert(FileNameFromBytes(name));
    }
    return names;
}

std::optional<std::vector<TShellEntry>> ReadVisibleEntries(const QString& folder) {
    DirectoryStream stream(folder);
    if (!stream.IsOpen())
        return std::nullopt;
    // ".hidden" is itself a dot name, so it is never listed; read it up front.
    const QSet<QString> hidden = HiddenNames(folder);
    std::vector<TShellEntry> entries;
    while (const dirent* entry = stream.Next()) {
        if (StartsWithDot(entry->d_name))
            continue;
        QString name = FileNameFromBytes(entry->d_name);
        if (!hidden.isEmpty() && hidden.contains(name))
            continue;
        entries.push_back({std::move(name), IsFolderEntry(stream.Descriptor(), entry), false, {}, {}, {}});
    }
    return entries;
}

std::optional<std::vector<TShellEntry>> ReadVisibleEntriesProbed(const QString& folder) {
    std::optional<std::vector<TShellEntry>> entries = ReadVisibleEntries(folder);
    if (entries)
        for (TShellEntry& entry : *entries)
            if (entry.isFolder) {
                const TFolderProbe probe = ProbeFolder(JoinPath(folder, entry.name));
                entry.hasEntries = probe.hasEntries;
                entry.id = probe.id;
            }
    return entries;
}

bool HasVisibleEntry(const QString& folder) {
    return ProbeFolder(folder).hasEntries;
}

TFolderProbe ProbeFolder(const QString& folder) {
    DirectoryStream stream(folder);
    if (!stream.IsOpen())
        return {false, FolderIdOf(folder)};
    TFolderProbe probe{false, IdOf(stream.Descriptor())};
    HiddenList hidden(folder);
    while (const dirent* entry = stream.Next()) {
        if (StartsWithDot(entry->d_name))
            continue;
        if (!hidden.Contains(FileNameFromBytes(entry->d_name))) {
            probe.hasEntries = true;
            break;
        }
    }
    return probe;
}

TFolderId FolderIdOf(const QString& folder) {
    struct stat status {};
    if (folder.isEmpty() || stat(FileNameBytes(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
}

}  // namespace korvanix
