/*
 * Turns an ending signal into a removal of temporary files followed by death from that same
 * signal. The signals are blocked and a detached thread collects them with sigwait, so the cleanup
 * runs as ordinary code and not inside a signal handler. The variant for named temporaries only
 * registers this setup, which then runs when its callback is called.
 */
#include "app/cli/InterruptCleanup.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "fileio/FileReplace.h"
#include "fileio/TemporaryFiles.h"

namespace korvanix::cli {

namespace {

// The signals that end the process and were not ignored when it started (as
// nohup ignores SIGHUP).
sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&signals, signal);
    }
    return signals;
}

[[noreturn]] void EndBy(int signal) {
    RemoveTemporaryFilesForGood();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // The thread inherited the blocked mask. Without this, raise would leave the signal pending
    // and the process would end with a plain exit status, such as 130 for SIGINT.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);  // not reached: the signal ends the process
}

void WaitForEndingSignal(sigset_t signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    EndBy(signal);
}

}  // namespace

void RemoveTemporariesOnInterrupt() {
    const sigset_t signals = EndingSignals();
    sigset_t previous;
    // Blocked before the thread is made, because a new thread inherits the mask and sigwait needs
    // its signals blocked.
    pthread_sigmask(SIG_BLOCK, &signals, &previous);
    try {
        std::thread(WaitForEndingSignal, signals).detach();
    } catch (const std::system_error&) {
        // With no thread to collect them, blocked signals would stay pending and the process could
        // not be interrupted.
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

void RemoveTemporariesOnInterruptOnceNamed() {
    SetBeforeFirstNamedTemporary(RemoveTemporariesOnInterrupt);
    SetSignalsHeldWhileRenaming(EndingSignals());
}

void SignalForTestsAfterTemporaries() {
    static const int signal = [] {
        const char* text = std::getenv("KORVANIX_TEST_SIGNAL_AFTER_TEMPORARIES");
        return text ? std::atoi(text) : 0;
    }();
    if (signal <= 0)
        return;
    ::kill(::getpid(), signal);
    // A stopped process can be continued, so after SIGSTOP the function returns and the run goes
    // on.
    if (signal != SIGSTOP)
        for (;;)
            ::pause();
}

}  // namespace korvanix::cli
