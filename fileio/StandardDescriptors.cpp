/*
 * Plugs closed descriptors among 0 to 2 with /dev/null, lowest first, so that open hands back the
 * one being filled.
 */
#include "fileio/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace korvanix {

void OpenClosedStandardDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        // Only EBADF means closed; any other outcome leaves the descriptor alone.
        if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open gives the lowest free descriptor: this one.
        const int opened = ::open("/dev/null", descriptor == 0 ? O_RDWR : O_RDONLY);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

}  // namespace korvanix
