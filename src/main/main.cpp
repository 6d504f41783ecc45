// Bubble Bloom: builds the platform, the engine and the first screen, then runs the window's
// loop, or, off-screen, a script of taps and checks.
#include "base/Geometry.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"

#include <iostream>

namespace {
// The exit status of a copy that found the app already open on its data folder.
constexpr int kAlreadyOpen = 3;
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bb::parseArguments(args, error);
    if (!options && args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << error.substr(error.find('\n') + 1);
        return 0;
    }
    if (!options) {
        std::cerr << error;
        return 2;
    }
    bb::App app(*options);
    if (!app.ok()) {
        std::cerr << "bubblebloom: " << app.error() << "\n";
        return app.alreadyOpen() ? kAlreadyOpen : 1;
    }
    if (!app.start()) {
        std::cerr << "bubblebloom: cannot start: " << app.error() << "\n";
        return 1;
    }
    if (options->platform.headless) {
        bb::engine::ScriptDriver driver(app.engine());
        return driver.runScript(options->script, std::cerr);
    }
    return app.run();
}
