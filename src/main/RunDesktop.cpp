// The desktop runs the window's loop and an off-screen script in place, on main's thread.
#include "main/Run.h"

#include <iostream>

namespace bb::app {

int runScript(const AppOptions& options) { return runScriptHere(options, std::cerr); }

int runWindow(const AppOptions& options) {
    int status = 0;
    auto app = bootApp(options, status);
    return app ? app->run() : status;
}

} // namespace bb::app
