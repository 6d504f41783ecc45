#pragma once
// How main runs the app: its window's loop, or an off-screen script. The desktop runs both in
// place; the browser hands the window's frames to its animation loop and runs a script on a
// thread of its own (RunDesktop.cpp, RunWeb.cpp: the only difference between the two builds).
#include "main/App.h"

#include <functional>
#include <iosfwd>
#include <memory>

namespace bb::engine {
class ScriptDriver;
}

namespace bb::app {

/// The exit status of a copy that found the app already open on its data folder.
inline constexpr int kExitAlreadyOpen = 3;

/// Builds and starts the app; on failure prints why on standard error, sets `status` (1, or
/// kExitAlreadyOpen) and gives nothing.
std::unique_ptr<App> bootApp(const AppOptions& options, int& status);

/// Builds the app off-screen on the calling thread and runs the script of `options`; what the
/// script reports goes to `err`, with `driverSetup` (when given) applied to the driver first.
/// Returns the exit status.
int runScriptHere(const AppOptions& options, std::ostream& err,
                  const std::function<void(engine::ScriptDriver&)>& driverSetup = {});

/// Runs the off-screen script of `options`. On the desktop returns its exit status; in the browser
/// starts it and returns 0 at once, and the result shows on the console.
int runScript(const AppOptions& options);

/// Builds and starts the app in its window and runs the window's loop. On the desktop returns
/// the exit status when the app quits; in the browser the app runs on in the page's animation
/// frames after main returns.
int runWindow(const AppOptions& options);

} // namespace bb::app
