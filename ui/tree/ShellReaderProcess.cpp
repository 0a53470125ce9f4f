/*
 * Moves folder calls into a forked child and carries requests and answers over a socket pair. On
 * this process's side, Ask registers a waiter under a fresh id, sends the frame and sleeps; one
 * receiving thread matches each answer to its waiter by that id, so answers may come back in any
 * order. The child's Serve loop gives each request its own thread. When the socket fails or
 * closes, Break wakes every waiter empty-handed, and the calls at the end of the file then do the
 * work in this process.
 */
#include "ui/tree/ShellReaderProcess.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "failure/Failure.h"
#include "fileio/FolderEntries.h"
#include "ui/common/FileNames.h"

namespace korvanix {
namespace {

// A request is [length u32][id u64][kind u8][path]; an answer is
// [length u32][id u64][body]. Lengths count what follows them.
enum class TRequestKind : std::uint8_t { List = 1, Probe = 2, Identify = 3 };

void Append(QByteArray& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), qsizetype(size));
}
template <typename T>
void AppendValue(QByteArray& out, T value) {
    // Values go out in the machine's own byte order and size; both ends are the same program on
    // the same machine, so no conversion is needed.
    Append(out, &value, sizeof value);
}

// Reads values out of an answer's body in the order they were appended.
class TBodyReader {
public:
    explicit TBodyReader(const QByteArray& body) : body_(body) {}
    template <typename T>
    bool Next(T& value) {
        // A value that would run past the end is refused and the position stays put, so a cut-off
        // answer ends the reading instead of overrunning the body.
        if (at_ + qsizetype(sizeof value) > body_.size())
            return false;
        std::memcpy(&value, body_.constData() + at_, sizeof value);
        at_ += qsizetype(sizeof value);
        return true;
    }
    bool NextBytes(std::uint32_t size, std::string_view& bytes) {
        if (at_ + qsizetype(size) > body_.size())
            return false;
        // The bytes are not copied: the view is good only as long as the body is.
        bytes = std::string_view(body_.constData() + at_, size);
        at_ += qsizetype(size);
        return true;
    }
    bool AtEnd() const { return at_ == body_.size(); }

private:
    // A reference, so the body must outlive the reader and any copy of it.
    const QByteArray& body_;
    qsizetype at_ = 0;
};

bool WriteAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed other end into an error return; without it SIGPIPE would by
        // default end the process. A send may take only part of the data, so the loop goes on from
        // where it stopped.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= std::size_t(sent);
    }
    return true;
}

bool ReadAllOf(int socket, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = read(socket, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the other end has closed, which ends a frame just as an error does.
        if (got <= 0)
            return false;
        data += got;
        size -= std::size_t(got);
    }
    return true;
}

// One frame: its id and its body.
bool ReadFrame(int socket, std::uint64_t& id, QByteArray& body) {
    std::uint32_t length = 0;
    // The length counts the id, so a smaller one cannot be a frame, and the subtraction below
    // would wrap around.
    if (!ReadAllOf(socket, reinterpret_cast<char*>(&length), sizeof length) || length < sizeof id)
        return false;
    if (!ReadAllOf(socket, reinterpret_cast<char*>(&id), sizeof id))
        return false;
    body.resize(qsizetype(length - sizeof id));
    return ReadAllOf(socket, body.data(), std::size_t(body.size()));
}

QByteArray Frame(std::uint64_t id, const QByteArray& body) {
    QByteArray frame;
    // A List request for "/tmp" has a body of 5 bytes (the kind and 4 of path), so its length
    // field says 13 and 17 bytes go out in all.
    AppendValue(frame, std::uint32_t(sizeof id + std::size_t(body.size())));
    AppendValue(frame, id);
    frame.append(body);
    return frame;
}

void AppendId(QByteArray& out, const TFolderId& id) {
    AppendValue(out, std::uint8_t(id.known));
    AppendValue(out, std::uint64_t(id.device));
    AppendValue(out, std::uint64_t(id.inode));
}

bool NextId(TBodyReader& reader, TFolderId& id) {
    std::uint8_t known = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    if (!reader.Next(known) || !reader.Next(device) || !reader.Next(inode))
        return false;
    // Set only once all three parts were read; a short answer leaves the caller's id as it was.
    id = {device, inode, known != 0};
    return true;
}

// ---- the reading process ----

QByteArray Answer(TRequestKind kind, const QString& folder) {
    QByteArray body;
    switch (kind) {
        case TRequestKind::List: {
            // The names go back as bytes: decoding them here would be work
            // thrown away.
            std::vector<FolderEntry> entries;
            bool opened = true;
            try {
                entries = ListVisibleEntries(FileNameByteString(folder));
            } catch (const Exception&) {
                opened = false;  // a folder that cannot be read shows no children
            }
            // This first byte tells a folder that could not be read from an empty one, as neither
            // has entries following it.
            AppendValue(body, std::uint8_t(opened));
            for (const FolderEntry& entry : entries) {
                // A folder named "src" takes 8 bytes: 1 for the flag, 4 for the length and 3 for
                // the name. The length goes ahead because no separator is used.
                AppendValue(body, std::uint8_t(entry.isFolder));
                AppendValue(body, std::uint32_t(entry.name.size()));
                Append(body, entry.name.data(), entry.name.size());
            }
            break;
        }
        case TRequestKind::Probe: {
            const TFolderProbe probe = ProbeFolder(folder);
            AppendValue(body, std::uint8_t(probe.hasEntries));
            AppendId(body, probe.id);
            break;
        }
        case TRequestKind::Identify:
            AppendId(body, FolderIdOf(folder));
            break;
    }
    return body;
}

// Each request is answered by a thread of its own, so that one that never
// returns holds up no other; answers go back whole, one at a time.
[[noreturn]] void Serve(int socket) {
    auto writing = std::make_shared<std::mutex>();
    std::uint64_t id = 0;
    QByteArray request;
    while (ReadFrame(socket, id, request)) {
        // Without a kind byte there is nothing to answer, and request[0] below would be out of
        // range.
        if (request.isEmpty())
            continue;
        const auto kind = static_cast<TRequestKind>(request[0]);
        const QString folder = FileNameFromBytes(request.mid(1));
        try {
            std::thread([socket, writing, id, kind, folder] {
                // The answer is made before the lock is taken, so a folder that hangs does not
                // keep finished answers from being sent.
                const QByteArray frame = Frame(id, Answer(kind, folder));
                std::lock_guard lock(*writing);
                WriteAll(socket, frame.constData(), std::size_t(frame.size()));
            }).detach();
        } catch (const std::system_error&) {
            // No thread could be had, so the request is answered right here; further requests wait
            // until it is done.
            const QByteArray frame = Frame(id, Answer(kind, folder));
            std::lock_guard lock(*writing);
            WriteAll(socket, frame.constData(), std::size_t(frame.size()));
        }
    }
    // This process has gone: nothing more to answer. Calls still under way
    // keep the reading process until they return.
    _exit(0);
}

// ---- this process's side ----

// An answer waited for.
struct TPending {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
    std::optional<QByteArray> body;  // none when the reading process is gone
};

// Lives as long as the process: workers may still wait on it at exit.
struct TReaderLink {
    int socket = -1;
    std::mutex mutex;  // the fields below, and writing to the socket
    bool broken = false;
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<TPending>> pending;

    // The waiter may wake as soon as the lock is let go; the shared pointer keeps it alive through
    // the notification.
    void Fulfil(const std::shared_ptr<TPending>& waiting, std::optional<QByteArray> body) {
        {
            std::lock_guard lock(waiting->mutex);
            waiting->done = true;
            waiting->body = std::move(body);
        }
        waiting->arrived.notify_all();
    }

    void Break() {
        std::unordered_map<std::uint64_t, std::shared_ptr<TPending>> dropped;
        {
            // Marking the link broken and taking the waiters happen under one lock: an Ask either
            // got its waiter in before and is woken below, or sees broken and does not wait at
            // all.
            std::lock_guard lock(mutex);
            broken = true;
            dropped.swap(pending);
        }
        for (auto& [id, waiting] : dropped)
            Fulfil(waiting, std::nullopt);
    }

    void ReceiveAnswers() {
        std::uint64_t id = 0;
        QByteArray body;
        while (ReadFrame(socket, id, body)) {
            std::shared_ptr<TPending> waiting;
            {
                std::lock_guard lock(mutex);
                auto found = pending.find(id);
                // An answer nobody waits for is dropped.
                if (found == pending.end())
                    continue;
                waiting = std::move(found->second);
                pending.erase(found);
            }
            Fulfil(waiting, std::move(body));
        }
        Break();
    }

    std::optional<QByteArray> Ask(TRequestKind kind, const QString& folder) {
        auto waiting = std::make_shared<TPending>();
        {
            // Held from taking the id to the end of the write: frames of two callers cannot mix,
            // and the receiving thread cannot look for the id before its waiter is registered.
            std::lock_guard lock(mutex);
            if (broken)
                return std::nullopt;
            const std::uint64_t id = nextId++;
            QByteArray request;
            AppendValue(request, std::uint8_t(kind));
            request.append(FileNameBytes(folder));
            const QByteArray frame = Frame(id, request);
            pending.emplace(id, waiting);
            if (!WriteAll(socket, frame.constData(), std::size_t(frame.size()))) {
                pending.erase(id);
                return std::nullopt;
            }
        }
        // The link's mutex is free again by now, so others can ask while this one sleeps. The test
        // of done covers an answer that arrived before the wait began.
        std::unique_lock lock(waiting->mutex);
        waiting->arrived.wait(lock, [&] { return waiting->done; });
        return std::move(waiting->body);
    }
};

TReaderLink* gLink = nullptr;
bool gStarted = false;

}  // namespace

void StartReaderProcess() {
    if (gStarted)
        return;
    // Set before anything can fail, so a failed start is not tried again.
    gStarted = true;
    int sockets[2] = {-1, -1};
    // Close-on-exec keeps the socket out of programs started later, which would otherwise hold it
    // open and hide that this process has gone.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    const pid_t child = fork();
    if (child < 0) {
        close(sockets[0]);
        close(sockets[1]);
        return;
    }
    if (child == 0) {
        // While the child held a copy of this end, its read would never see the socket close, and
        // Serve would not end with the parent.
        close(sockets[0]);
        Serve(sockets[1]);
    }
    // Closed for the same reason the other way round: the receiving thread must see the end of the
    // stream when the child goes.
    close(sockets[1]);
    auto* link = new TReaderLink;
    link->socket = sockets[0];
    try {
        std::thread([link] { link->ReceiveAnswers(); }).detach();
    } catch (const std::system_error&) {
        // Closing the only remaining end also lets the child's Serve loop finish.
        close(sockets[0]);
        delete link;
        return;
    }
    // Set last, once answers can be received; until then the calls below find no link and work in
    // this process.
    gLink = link;
}

std::optional<TPackedEntries> ReadVisibleEntriesApart(const QString& folder) {
    const std::optional<QByteArray> body = gLink ? gLink->Ask(TRequestKind::List, folder) : std::nullopt;
    // Reached without a link and also when the link broke during the wait; the folder is then read
    // on the calling thread, which may block there.
    if (!body)
        return ReadVisibleEntries(folder);
    TBodyReader reader(*body);
    std::uint8_t opened = 0;
    if (!reader.Next(opened) || opened == 0)
        return std::nullopt;
    // Counted first, so that a large folder's entries take their room once.
    std::size_t count = 0;
    std::size_t nameBytes = 0;
    std::uint8_t isFolder = 0;
    std::uint32_t size = 0;
    std::string_view name;
    // The counter is a copy of the reader with its own position, so the second pass starts again
    // right after the opened byte. Both passes stop at a cut-off entry and keep those before it.
    for (TBodyReader counter = reader;
         !counter.AtEnd() && counter.Next(isFolder) && counter.Next(size) && counter.NextBytes(size, name);) {
        ++count;
        nameBytes += name.size();
    }
    TPackedEntries entries;
    entries.Reserve(count, nameBytes);
    while (!reader.AtEnd() && reader.Next(isFolder) && reader.Next(size) && reader.NextBytes(size, name))
        entries.Add(name, isFolder != 0);
    return entries;
}

TFolderProbe ProbeFolderApart(const QString& folder) {
    const std::optional<QByteArray> body = gLink ? gLink->Ask(TRequestKind::Probe, folder) : std::nullopt;
    if (!body)
        return ProbeFolder(folder);
    TBodyReader reader(*body);
    std::uint8_t hasEntries = 0;
    TFolderProbe probe;
    // The flag is taken over only when the id was read as well; a short answer leaves the probe as
    // it was first made.
    if (reader.Next(hasEntries) && NextId(reader, probe.id))
        probe.hasEntries = hasEntries != 0;
    return probe;
}

TFolderId FolderIdApart(const QString& folder) {
    const std::optional<QByteArray> body = gLink ? gLink->Ask(TRequestKind::Identify, folder) : std::nullopt;
    if (!body)
        return FolderIdOf(folder);
    TBodyReader reader(*body);
    TFolderId id;
    NextId(reader, id);
    return id;
}

}  // namespace korvanix
