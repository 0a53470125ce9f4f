/*
 * Waits on two descriptors at once: an inotify instance that queues the folder's changes, and an
 * eventfd that Stop makes readable. WaitForChanges sleeps in poll, then has ReadReports empty the
 * queue and gather the names. Rewatch works on the same inotify instance, so reports queued before
 * it are still delivered.
 */
#include "fileio/FolderChanges.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "fileio/FileFailures.h"

namespace korvanix {
namespace {

// Entries created, deleted or renamed; nothing else.
constexpr std::uint32_t kReportedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The folder's watch descriptor within the inotify instance: the one it had
// when the instance watches that very directory already; -1 on failure.
int AddFolder(int changes, const std::string& folder) {
    return ::inotify_add_watch(changes, folder.c_str(), kReportedChanges | IN_ONLYDIR);
}

}  // namespace

FolderChanges::FolderChanges(const std::string& folder)
    : changes_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), stop_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (!changes_.IsOpen())
        throw SystemFailure("inotify_init1", errno);
    if (!stop_.IsOpen())
        throw SystemFailure("eventfd", errno);
    watched_ = AddFolder(changes_.Get(), folder);
    if (watched_ < 0)
        throw SystemFailure("inotify_add_watch", errno);
}

bool FolderChanges::Rewatch(const std::string& folder) {
    const int watched = AddFolder(changes_.Get(), folder);
    if (watched < 0)
        return false;
    // The new watch is in place before the old one goes, so a failed call above leaves the old
    // watch untouched.
    if (watched != watched_) {
        ::inotify_rm_watch(changes_.Get(), watched_);
        watched_ = watched;
    }
    return true;
}

bool FolderChanges::WaitForChanges(std::vector<std::string>& names) {
    names.clear();
    for (;;) {
        pollfd descriptors[2] = {{changes_.Get(), POLLIN, 0}, {stop_.Get(), POLLIN, 0}};
        const int ready = ::poll(descriptors, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // The stop signal wins over waiting reports. Its counter is never read back, so it stays
        // readable and ends later waits too.
        if (ready < 0 || descriptors[1].revents != 0 || (descriptors[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
        // Reports of other kinds, such as the one that follows a removed watch, lead back to poll.
        if (ReadReports(names))
            return true;
    }
}

// Reads every pending report; true when one of them is a reported change.
bool FolderChanges::ReadReports(std::vector<std::string>& names) {
    // Room for 16 reports with the longest names; a read fails when the next report does not fit.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool changed = false;
    for (;;) {
        const ssize_t length = ::read(changes_.Get(), buffer, sizeof buffer);
        // The descriptor does not block, so an emptied queue ends the loop here with an error.
        if (length <= 0)
            return changed;
        for (const char* p = buffer; p < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            // An overflow means reports were lost; it carries no name but still counts as a
            // change.
            if (event->mask & (kReportedChanges | IN_Q_OVERFLOW)) {
                changed = true;
                if (event->len > 0)
                    names.emplace_back(event->name);
            }
            // The len field includes the padding after the name, so this lands on the next report.
            p += sizeof(inotify_event) + event->len;
        }
    }
}

void FolderChanges::Stop() {
    // An eventfd takes exactly eight bytes, added to its counter.
    const std::uint64_t signal = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_.Get(), &signal, sizeof signal);
}

}  // namespace korvanix
