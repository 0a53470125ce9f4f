// Reading a regular file so that what was read is known to be one state of
// it, whatever the file system.
//
// On a local disk or memory file system a read lease is taken where the
// kernel grants one: a writer that opens the file then waits until the
// reading ends (or the system's lease-break time has passed), and the lease
// shows that it was asked to end. Where none is granted (the file is open
// for writing elsewhere, belongs to another user), or none would see every
// writer (a FUSE mount, a network file system), each stretch of bytes read
// is remembered by a checksum and read again at the end, past the system's
// cache, so that a change shows even where the file's times do not move
// within a read.
#pragma once

#include <sys/stat.h>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/FileDescriptor.h"
#include "fileio/FileHoles.h"

namespace korvanix {

class SteadyFile {
public:
    // Opens path for reading; raises EFOpenError "Cannot open file ..." as
    // OpenRegularFile does.
    explicit SteadyFile(const std::string& path);

    // The file's status once the lease, if any, is held.
    const struct stat& Status() const { return status_; }
    bool Leased() const { return leased_; }

    // Reads as ReadAll and ReadAllAt do; raise EReadError on failure.
    std::size_t Read(void* destination, std::size_t count);
    std::size_t ReadAt(std::uint64_t offset, void* destination, std::size_t count);
    // ReadAt that reads only the data of a file of size bytes, the holes as
    // zeros (see FileHoles.h).
    std::size_t ReadAtSkippingHoles(std::uint64_t offset, void* destination, std::size_t count, std::uint64_t size,
                                    Destination destinationIs);
    // The data at or after offset (see FileHoles.h).
    DataExtent DataAt(std::uint64_t offset, std::uint64_t size) const;

    // Raises EReadError "Stream read error" when the bytes read may not be
    // one state of the file: a writer that broke the lease may have written
    // (it waited past the lease-break time), or, without a lease, the file's
    // size or times moved or its bytes read otherwise now.
    void ConfirmUnchanged() const;

private:
    // A stretch of bytes read, and the checksum of what it held.
    struct Stretch {
        std::uint64_t offset;
        std::uint64_t length;
        std::uint64_t sum;
    };
    void Remember(std::uint64_t offset, const void* bytes, std::size_t count);
    bool ReadsAsBefore() const;

    void AfterRead();

    std::string path_;
    FileDescriptor descriptor_;
    struct stat status_ {};
    bool hookRan_ = false;
    bool leased_ = false;
    std::chrono::steady_clock::time_point leasedAt_;
    std::uint64_t position_ = 0;
    std::vector<Stretch> read_;  // without a lease only
};

// For tests: whether read leases are asked for (they are, unless turned off
// to stand for a file system without them).
void SetReadLeasesForTests(bool asked);

// For tests: a function run once in each reading, right after its first
// read, with the path: another program writing the file while it is read.
void SetDuringReadHookForTests(void (*hook)(const std::string& path));

// For tests: the file's times are not compared, as on a file system whose
// times do not move within a read.
void SetTimesHeldStillForTests(bool heldStill);

}  // namespace korvanix
