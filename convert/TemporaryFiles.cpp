#include "convert/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace korvanix {

namespace {

// Creating, and removing for good, happen under this lock, so that no file
// is created after the removal has looked for it. Neither the lock nor the
// names are ever destroyed: a removal for good may still run while the
// process exits.
std::mutex& InFlightLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

std::set<std::string>& InFlight() {
    static auto* names = new std::set<std::string>;
    return *names;
}

// A name unlikely to be used by any other writer in the folder; creating it
// exclusively settles the rest.
std::string TemporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    const unsigned long long mix =
        (static_cast<unsigned long long>(::getpid()) << 32) ^
        static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<unsigned long long>(counter.fetch_add(1)) * 0x9E3779B97F4A7C15ull);
    char name[40];
    std::snprintf(name, sizeof name, "/.korvanix-%016llx.tmp", mix);
    return folder + name;
}

}  // namespace

int CreateTemporaryFile(const std::string& folder, std::string& name) {
    const std::lock_guard<std::mutex> lock(InFlightLock());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(folder);
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            InFlight().insert(name);
            return descriptor;
        }
        if (errno != EEXIST && errno != EINTR)
            return -1;
    }
    return -1;
}

void ForgetTemporaryFile(const std::string& name) {
    const std::lock_guard<std::mutex> lock(InFlightLock());
    InFlight().erase(name);
}

void RemoveTemporaryFile(const std::string& name) {
    const std::lock_guard<std::mutex> lock(InFlightLock());
    ::unlink(name.c_str());
    InFlight().erase(name);
}

void RemoveTemporaryFilesForGood() {
    InFlightLock().lock();  // never released: the process is ending
    for (const std::string& name : InFlight())
        ::unlink(name.c_str());
    InFlight().clear();
}

}  // namespace korvanix
