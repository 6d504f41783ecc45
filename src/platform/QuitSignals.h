#pragma once
// Ending the app by SIGTERM or SIGINT (a session that logs out, Ctrl-C in a terminal, a test
// harness), also while the interface thread is stuck in a long piece of work.
//
// The handler only records the signal. The frame loop picks it up at its next frame and quits the
// normal way: the preferences are flushed and the process ends with status 0. A watchdog thread
// waits a short grace for that; when the interface thread has not come back to the loop by then,
// the process ends at once with the status 128 + signal, leaving every file as it was: saves are
// written to a scratch file and renamed into place, so a file on disk is always whole (the
// preferences as last flushed, the records as last saved). A second signal ends it at once too.
#include <chrono>

namespace bb::platform::quitSignals {

/// Installs the handlers for SIGTERM and SIGINT and starts the watchdog, once per process (later
/// calls do nothing). Call it before SDL starts, which then leaves its own handlers out.
void install(std::chrono::milliseconds grace);

/// The signal that asks the app to quit, the first time it is asked after one arrived; 0
/// otherwise. The frame loop calls it every frame: a call that returns a signal tells the
/// watchdog that the loop is alive and that the app ends the normal way.
int take();

} // namespace bb::platform::quitSignals
