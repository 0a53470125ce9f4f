#include "fileio/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "fileio/EntryPaths.h"
#include "fileio/FileFailures.h"
#include "fileio/OpenRegularFile.h"

namespace korvanix {
namespace {

// Closes the directory stream on every path out.
class DirectoryStream {
public:
    explicit DirectoryStream(const std::string& folder) : dir_(::opendir(folder.c_str())) {}
    ~DirectoryStream() {
        if (dir_ != nullptr)
            ::closedir(dir_);
    }
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    int Descriptor() const { return ::dirfd(dir_); }
    // The next entry; null at the end, with errno set when reading failed.
    const dirent* Next() {
        errno = 0;
        return ::readdir(dir_);
    }

private:
    DIR* dir_;
};

bool StartsWithDot(const char* name) {
    return name[0] == '.';
}

EntryIdentity IdentityOf(const struct stat& status) {
    return {static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino), true};
}

// Links and file systems that do not report the type are asked once more,
// following links, so a link to a folder counts as a folder.
FolderEntry EntryOf(int folderDescriptor, const dirent& entry) {
    FolderEntry read{entry.d_name, entry.d_type == DT_DIR, {}};
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return read;
    struct stat status {};
    if (::fstatat(folderDescriptor, entry.d_name, &status, 0) == 0) {
        read.isFolder = S_ISDIR(status.st_mode);
        read.id = IdentityOf(status);
    }
    return read;
}

// The ".hidden" list, read at most once and only when a name needs checking.
class HiddenList {
public:
    explicit HiddenList(const std::string& folder) : folder_(folder) {}
    bool Contains(const std::string& name) {
        if (!names_)
            names_ = HiddenNames(folder_);
        return names_->count(name) != 0;
    }

private:
    std::string folder_;
    std::optional<std::unordered_set<std::string>> names_;
};

}  // namespace

std::vector<FolderEntry> ListVisibleEntries(const std::string& folder) {
    DirectoryStream stream(folder);
    if (!stream.IsOpen())
        throw SystemFailure("opendir", errno);
    // ".hidden" is itself a dot name, so it is never listed; read it up front.
    const std::unordered_set<std::string> hidden = HiddenNames(folder);
    std::vector<FolderEntry> entries;
    while (const dirent* entry = stream.Next()) {
        if (StartsWithDot(entry->d_name) || hidden.count(entry->d_name) != 0)
            continue;
        entries.push_back(EntryOf(stream.Descriptor(), *entry));
    }
    if (errno != 0)
        throw SystemFailure("readdir", errno);
    return entries;
}

EntryProbe ProbeEntry(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    EntryProbe probe{S_ISDIR(status.st_mode), false, IdentityOf(status)};
    if (!probe.isFolder)
        return probe;
    DirectoryStream stream(path);
    if (!stream.IsOpen())
        return probe;
    HiddenList hidden(path);
    while (const dirent* entry = stream.Next())
        if (!StartsWithDot(entry->d_name) && !hidden.Contains(entry->d_name)) {
            probe.hasEntries = true;
            break;
        }
    return probe;
}

EntryIdentity PathIdentity(const std::string& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return {};
    return IdentityOf(status);
}

EntryIdentity FolderIdentity(const std::string& path) {
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {};
    return IdentityOf(status);
}

bool IsFolderPath(const std::string& path) {
    return FolderIdentity(path).known;
}

bool EntryExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::unordered_set<std::string> HiddenNames(const std::string& folder) {
    std::unordered_set<std::string> names;
    // Read only when it is a regular file, so that a pipe or device of that
    // name cannot stall the tree. A list longer than this is not a list of
    // names; no more of it is read.
    constexpr std::size_t kMaxHiddenFileBytes = 1 << 20;
    const std::string content = ReadRegularFileStart(JoinEntryPath(folder, ".hidden"), kMaxHiddenFileBytes);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string name = content.substr(start, end - start);
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (!name.empty())
            names.insert(std::move(name));
        start = end + 1;
    }
    return names;
}

}  // namespace korvanix
