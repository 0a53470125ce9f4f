// Ending the converter by SIGINT, SIGTERM or SIGHUP without leaving
// temporary files behind.
#pragma once

namespace korvanix::cli {

// Blocks SIGINT, SIGTERM and SIGHUP (those not ignored at start) in the
// calling thread, and in every thread it makes from then on, and starts a
// thread that waits for them: on one it removes the temporary files in
// flight and ends the process by that signal, with its usual status. Where
// the thread cannot be made the signals keep their default action.
void RemoveTemporariesOnInterrupt();

// RemoveTemporariesOnInterrupt, called only once a temporary file is about
// to be created with a name: until then an ending signal keeps its default
// action, which leaves nothing behind. An unnamed temporary given a name
// only for its rename over an existing icon holds the signals back
// meanwhile (SetSignalsHeldWhileRenaming), so that one arriving then ends
// the process once the name is gone, and no thread is made for it. For a
// process that names its temporaries on its one thread, which then blocks
// the signals.
void RemoveTemporariesOnInterruptOnceNamed();

// For tests: when KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES holds a signal
// number, sends that signal to the process at the point where a group of
// temporary files is written and none is renamed yet. For any signal but
// SIGSTOP the calling thread then waits for the process to end.
void SignalForTestsAfterTemporaries();

}  // namespace korvanix::cli
