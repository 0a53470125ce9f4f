/*
 * Copies one entry into a folder under a name not yet taken. CopyInto refuses a folder copied into
 * itself, picks the name and hands over to CopyEntry, which chooses by kind between bytes, link
 * and folder; CopyFolder calls CopyEntry again for its contents. Failures of the shared file
 * helpers are turned into system failures on the way. Each kind is created with a call that fails
 * on an existing name, so an entry that appears after the name was picked is not overwritten.
 */
#include "fileio/EntryCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <exception>

#include "failure/Failure.h"
#include "failure/Messages.h"
#include "fileio/EntryPaths.h"
#include "fileio/FileDescriptor.h"
#include "fileio/FileFailures.h"
#include "fileio/FolderEntries.h"
#include "fileio/OpenRegularFile.h"
#include "fileio/ReadWrite.h"

namespace korvanix {
namespace {

EInvalidOperation NotCopiedKind() {
    return EInvalidOperation(messages::kNotCopiedKind, "only regular files, folders and links are copied");
}

// Whether the folder is the source folder or lies anywhere below it, found
// by identity from the folder up to the top, whatever links lead there.
bool IsSelfOrBelow(const std::string& folder, const struct stat& source) {
    // The walk goes up through open descriptors and "..", comparing device and inode numbers,
    // because a comparison of path texts would miss a folder reached through a link.
    FileDescriptor current(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (current.IsOpen()) {
        struct stat status {};
        if (::fstat(current.Get(), &status) != 0)
            return false;
        if (status.st_dev == source.st_dev && status.st_ino == source.st_ino)
            return true;
        FileDescriptor parent(::openat(current.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat parentStatus {};
        // At the root ".." leads back to the root itself, so equal identities mean that the top
        // was reached without meeting the source.
        if (!parent.IsOpen() || ::fstat(parent.Get(), &parentStatus) != 0 ||
            (parentStatus.st_dev == status.st_dev && parentStatus.st_ino == status.st_ino))
            return false;
        current = std::move(parent);
    }
    return false;
}

// A copy says why it failed in the system's words, not as a stream error.
EOSError AsSystemFailure(const char* call, const Exception& failure) {
    // A failure that carries no error number is reported as EIO, so that the system's text still
    // describes an error.
    return SystemFailure(call, failure.Error() != 0 ? failure.Error() : EIO);
}

void CopyBytes(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        std::size_t got = 0;
        try {
            got = ReadAll(from, buffer, sizeof buffer);
        } catch (const Exception& failure) {
            throw AsSystemFailure("read", failure);
        }
        try {
            if (got > 0)
                WriteAll(to, buffer, got);
        } catch (const Exception& failure) {
            throw AsSystemFailure("write", failure);
        }
        // A read that does not fill the buffer is taken as the end of the file. A file of 150 KiB
        // arrives as 64, 64 and 22 KiB; one of exactly 128 KiB needs a third read of 0 bytes, for
        // which nothing is written.
        if (got < sizeof buffer)
            return;
    }
}

// Only a regular file is read: opened without blocking, so a pipe or device
// that took the file's place since it was looked at cannot stall the copy.
// A copy that fails part way is removed.
void CopyRegularFile(const std::string& source, const std::string& target) {
    OpenedFile from;
    try {
        from = OpenRegularFile(source, Access::Read, Links::DoNotFollow);
    } catch (const Exception& failure) {
        // A device, pipe or socket (no error number) or a folder is not a
        // file this copy takes.
        if (failure.Error() == 0 || failure.Error() == EISDIR)
            throw NotCopiedKind();
        throw AsSystemFailure("open", failure);
    }
    // O_EXCL makes the open fail when the name is taken. It also guarantees that the unlink below
    // removes only a file created here, since a failed open leaves before the try block. The
    // permission bits come from the opened source and are still narrowed by the umask.
    FileDescriptor to(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, from.status.st_mode & 07777));
    if (!to.IsOpen())
        throw SystemFailure("open", errno);
    try {
        CopyBytes(from.descriptor.Get(), to.Get());
        try {
            // Closed explicitly because the destructor would drop an error reported by close. It
            // happens inside the outer try, so a copy whose close fails is removed too.
            to.Close();
        } catch (const Exception& failure) {
            throw AsSystemFailure("close", failure);
        }
    } catch (...) {
        ::unlink(target.c_str());
        throw;
    }
}

void CopyLink(const std::string& source, const std::string& target) {
    char destination[PATH_MAX];
    const ssize_t length = ::readlink(source.c_str(), destination, sizeof destination);
    if (length < 0)
        throw SystemFailure("readlink", errno);
    // readlink cuts a long destination without an error and adds no terminating NUL. A completely
    // filled buffer may therefore be a cut one and is refused, and the string is built from the
    // returned length.
    if (length == static_cast<ssize_t>(sizeof destination))
        throw SystemFailure("readlink", ENAMETOOLONG);
    if (::symlink(std::string(destination, static_cast<std::size_t>(length)).c_str(), target.c_str()) != 0)
        throw SystemFailure("symlink", errno);
}

void CopyEntry(const std::string& source, const std::string& target);

// Copies every entry it can, then raises the first failure.
void CopyFolder(const std::string& source, const std::string& target, mode_t mode) {
    // The owner's rights are added because entries must be created inside the new folder: a source
    // with mode 0555 is made with 0755, before the umask applies.
    if (::mkdir(target.c_str(), (mode & 07777) | S_IRWXU) != 0)
        throw SystemFailure("mkdir", errno);
    DIR* folder = ::opendir(source.c_str());
    if (folder == nullptr)
        throw SystemFailure("opendir", errno);
    std::exception_ptr firstFailure;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // Clearing it before each call tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0 && !firstFailure)
                firstFailure = std::make_exception_ptr(SystemFailure("readdir", errno));
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        try {
            CopyEntry(JoinEntryPath(source, name), JoinEntryPath(target, name));
        } catch (const Exception&) {
            // Only the first failure is kept and the loop goes on with the next entry; it is
            // rethrown once the folder has been closed.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    ::closedir(folder);
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

void CopyEntry(const std::string& source, const std::string& target) {
    struct stat status {};
    // lstat looks at the link itself. With stat, a link to a folder would be copied as a whole
    // folder, and a dangling link would fail.
    if (::lstat(source.c_str(), &status) != 0)
        throw SystemFailure("lstat", errno);
    if (S_ISLNK(status.st_mode))
        CopyLink(source, target);
    else if (S_ISDIR(status.st_mode))
        CopyFolder(source, target, status.st_mode);
    else if (S_ISREG(status.st_mode))
        CopyRegularFile(source, target);
    else
        throw NotCopiedKind();
}

// "photo.bmp" -> ("photo", ".bmp"); names without a dot past their first
// byte have no extension.
std::pair<std::string, std::string> SplitExtension(const std::string& name) {
    // Only the last dot counts: "a.tar.gz" splits into "a.tar" and ".gz", so its copy is "a.tar
    // (copy).gz". A name such as ".profile" stays whole and becomes ".profile (copy)".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {name, std::string()};
    return {name.substr(0, dot), name.substr(dot)};
}

}  // namespace

std::string FreeCopyName(const std::string& folder, const std::string& name) {
    if (!EntryExists(JoinEntryPath(folder, name)))
        return name;
    const auto [base, extension] = SplitExtension(name);
    std::string candidate = base + " (copy)" + extension;
    // Numbering starts at 2 because the unnumbered "(copy)" is the first copy: with "a.bmp" and "a
    // (copy).bmp" present the result is "a (copy 2).bmp".
    for (int n = 2; EntryExists(JoinEntryPath(folder, candidate)); ++n)
        candidate = base + " (copy " + std::to_string(n) + ")" + extension;
    return candidate;
}

void CopyInto(const std::string& source, const std::string& folder) {
    struct stat status {};
    if (::lstat(source.c_str(), &status) != 0)
        throw SystemFailure("lstat", errno);
    // This has to be settled before anything is created: a copy placed inside its own source could
    // turn up as an entry while the source is being read, and be copied into itself over and over.
    if (S_ISDIR(status.st_mode) && IsSelfOrBelow(folder, status))
        throw EInvalidOperation(messages::kCopyIntoItself, "the target folder lies inside the copied one");
    CopyEntry(source, JoinEntryPath(folder, FreeCopyName(folder, EntryNameOfPath(source))));
}

}  // namespace korvanix
