#include "fileio/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/EntryPaths.h"
#include "fileio/EntryRename.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FileFailures.h"
#include "fileio/FolderEntries.h"
#include "fileio/ReadWrite.h"

namespace korvanix {
namespace {

// A trash folder, and how its information files name a trashed entry: by
// absolute path in the home trash, relative to the volume's top elsewhere.
struct TrashFolder {
    std::string top;
    std::string pathPrefix;  // cut from the front of an entry's path
};

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Makes the folder unless it is there; what is there must be a folder.
void EnsureFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0)
        return;
    const int error = errno;
    struct stat status {};
    if (error != EEXIST || ::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw SystemFailure("mkdir", error == EEXIST ? ENOTDIR : error);
}

void EnsureFolders(const std::string& folder) {
    if (folder.size() > 1 && !IsFolderPath(folder)) {
        EnsureFolders(ParentOf(folder));
        EnsureFolder(folder);
    }
}

std::string HomeTrashTop() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/')
        return JoinEntryPath(dataHome, "Trash");
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        throw EInvalidOperation(messages::kNoTrashFolder, "no home folder to keep a trash in");
    return JoinEntryPath(home, ".local/share/Trash");
}

// Percent-encodes all but unreserved characters and "/", as a URL's path.
std::string PercentEncoded(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string DeletionDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (::localtime_r(&now, &local) == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return {};
    return text;
}

void WriteInfo(FileDescriptor& info, const std::string& pathInTrash) {
    const std::string content =
        "[Trash Info]\nPath=" + PercentEncoded(pathInTrash) + "\nDeletionDate=" + DeletionDate() + "\n";
    try {
        WriteAll(info.Get(), content.data(), content.size());
        info.Close();
    } catch (const Exception& failure) {
        // Said in the system's words, as the trash's other failures are.
        throw SystemFailure("write", failure.Error() != 0 ? failure.Error() : EIO);
    }
}

// Claims a free name by creating its information file, as the desktop's
// trash does: "name", then "name.2", "name.3", ...; then moves the entry in
// under that name. A name whose file is taken without information gives way
// to the next.
void MoveInto(const TrashFolder& trash, const std::string& path) {
    const std::string files = JoinEntryPath(trash.top, "files");
    const std::string infos = JoinEntryPath(trash.top, "info");
    EnsureFolder(files);
    EnsureFolder(infos);
    const std::string name = EntryNameOfPath(path);
    for (int n = 1; n < 10000; ++n) {
        const std::string claimed = n == 1 ? name : name + '.' + std::to_string(n);
        const std::string infoPath = JoinEntryPath(infos, claimed + ".trashinfo");
        FileDescriptor info(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!info.IsOpen() && errno == EEXIST)
            continue;
        if (!info.IsOpen())
            throw SystemFailure("open", errno);
        try {
            WriteInfo(info, path.substr(trash.pathPrefix.size()));
            RenameWithoutReplacing(path, JoinEntryPath(files, claimed));
            return;
        } catch (const EOSError& failure) {
            ::unlink(infoPath.c_str());
            if (failure.Error() != EEXIST)
                throw;
        } catch (...) {
            ::unlink(infoPath.c_str());
            throw;
        }
    }
    throw SystemFailure("open", EEXIST);
}

// The device of the path, or of its nearest folder above that exists.
dev_t DeviceOfNearest(std::string path) {
    struct stat status {};
    while (::stat(path.c_str(), &status) != 0 && path != "/")
        path = ParentOf(path);
    return status.st_dev;
}

// The top of the volume that holds the path's folder: its highest folder on
// the same device.
std::string VolumeTop(const std::string& path, dev_t device) {
    std::string top = ParentOf(path);
    while (top != "/") {
        const std::string parent = ParentOf(top);
        struct stat status {};
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// The volume's shared trash ($top/.Trash/$uid) where the volume offers one
// (a real folder with the sticky bit), else its own ($top/.Trash-$uid).
TrashFolder VolumeTrash(const std::string& top) {
    const std::string uid = std::to_string(::getuid());
    const std::string prefix = top == "/" ? top : top + '/';
    struct stat shared {};
    const std::string sharedTop = JoinEntryPath(top, ".Trash");
    if (::lstat(sharedTop.c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
        const std::string own = JoinEntryPath(sharedTop, uid);
        if (::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) {
            struct stat status {};
            if (::lstat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid())
                return {own, prefix};
        }
    }
    const std::string own = JoinEntryPath(top, ".Trash-" + uid);
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST)
        throw SystemFailure("mkdir", errno);
    struct stat status {};
    if (::lstat(own.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        throw EInvalidOperation(messages::kNoTrashFolder, own + " is no folder of this user's");
    return {own, prefix};
}

}  // namespace

void MoveToTrash(const std::string& path) {
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        throw SystemFailure("lstat", errno);
    const std::string home = HomeTrashTop();
    if (DeviceOfNearest(home) == entry.st_dev) {
        try {
            EnsureFolders(home);
            MoveInto({home, std::string()}, path);
            return;
        } catch (const EOSError& failure) {
            // A bind mount of the same device: the volume's trash may take it.
            if (failure.Error() != EXDEV)
                throw;
        }
    }
    MoveInto(VolumeTrash(VolumeTop(path, entry.st_dev)), path);
}

}  // namespace korvanix
