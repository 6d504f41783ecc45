#pragma once
// The one way every benchmark starts the real app: off-screen, at phone size unless told,
// on its own data folder, straight onto the screen it measures. A benchmark that cannot start
// the app has nothing to measure, so it says why and ends.
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/ScreenManager.h"
#include "main/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace bb::bench {

/// Off-screen options for a 1080 x 1920 phone (or the size given) on `data`, opening `firstScreen`.
inline app::AppOptions headlessOptions(const std::filesystem::path& data, std::string firstScreen, int width = 1080,
                                  int height = 1920) {
    app::AppOptions o;
    o.platform.headless = true;
    o.platform.width = width;
    o.platform.height = height;
    o.platform.dataDir = data;
    o.firstScreen = std::move(firstScreen);
    return o;
}

/// The app built and started, or the reason on stderr and the end of the program.
inline std::unique_ptr<app::App> startApp(const app::AppOptions& options) {
    auto app = std::make_unique<app::App>(options);
    if (!app->ok() || !app->start()) {
        std::fprintf(stderr, "the app does not start on %s: %s\n", options.firstScreen.c_str(), app->error().c_str());
        std::exit(1);
    }
    return app;
}

/// The controller of type C on the active screen's "GO_Root", or the end of the program.
template <class C>
C& rootController(app::App& app) {
    engine::Node* root = app.engine().screens().activeScreen()->root().find("GO_Root");
    C* c = root ? root->get<C>() : nullptr;
    if (!c) {
        std::fprintf(stderr, "the screen has not the controller this benchmark measures\n");
        std::exit(1);
    }
    return *c;
}

} // namespace bb::bench
