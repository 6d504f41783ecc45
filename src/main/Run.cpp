/*
 * Boots an App for the window and script runs alike, and plays a script on the calling thread. A
 * failed boot is a null App plus an exit status, which callers pass on.
 */
#include "main/Run.h"

#include "engine/ScriptDriver.h"

#include <iostream>

namespace bb::app {

std::unique_ptr<App> bootApp(const AppOptions& options, int& status) {
    auto app = std::make_unique<App>(options);
    if (!app->ok()) {
        std::cerr << "bubblebloom: " << app->error() << "\n";
        status = app->alreadyOpen() ? kExitAlreadyOpen : 1;
        return nullptr;
    }
    if (!app->start()) {
        std::cerr << "bubblebloom: cannot start: " << app->error() << "\n";
        status = 1;
        return nullptr;
    }
    return app;
}

int runScriptHere(const AppOptions& options, std::ostream& err,
                  const std::function<void(engine::ScriptDriver&)>& driverSetup) {
    int status = 0;
    auto app = bootApp(options, status);
    if (!app) return status;
    engine::ScriptDriver driver(app->engine());
    if (driverSetup) driverSetup(driver);
    status = driver.runScript(options.script, err);
    // The driver bypasses App::run(), so the preferences are flushed here, whether the script
    // passed or failed.
    app->finish();
    return status;
}

} // namespace bb::app
