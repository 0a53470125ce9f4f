// Standard input, output and error for a program that may be started with
// some of them closed (by cron or a daemon).
#pragma once

namespace korvanix {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file the program opens later takes one of them and receives what is
// meant for standard output or error. Output and error are opened for
// reading only: what is written to them fails as on the closed descriptor
// (EBADF), so that an answer or icon written to a closed standard output
// is a failure and not lost in silence.
void OpenClosedStandardDescriptors();

}  // namespace korvanix
