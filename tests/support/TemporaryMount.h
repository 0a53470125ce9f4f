// A small tmpfs mounted on a folder for one test (the tests run as root),
// unmounted afterwards; it can be made read-only. Where mounting is refused
// (no privilege), the test skips.
#pragma once

#include <sys/mount.h>

#include <string>

namespace korvanix::test {

class TemporaryMount {
public:
    explicit TemporaryMount(std::string folder) : folder_(std::move(folder)) {
        mounted_ = ::mount("korvanix-test", folder_.c_str(), "tmpfs", 0, "size=1m,mode=0755") == 0;
    }
    ~TemporaryMount() {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    TemporaryMount(const TemporaryMount&) = delete;
    TemporaryMount& operator=(const TemporaryMount&) = delete;

    bool IsMounted() const { return mounted_; }
    bool MakeReadOnly() { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::string folder_;
    bool mounted_ = false;
};

}  // namespace korvanix::test
