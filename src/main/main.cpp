// Bubble Bloom: builds the platform, the engine and the first screen, then runs the window's
// loop, or, off-screen, a script of taps and checks.
#include "base/Geometry.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"
#include "platform/QuitSignals.h"

#include <chrono>
#include <iostream>

namespace {
// The exit status of a copy that found the app already open on its data folder.
constexpr int kAlreadyOpen = 3;
// How long a SIGTERM or SIGINT waits for the frame loop before the app ends without it.
constexpr std::chrono::milliseconds kQuitGrace{2000};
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
    // Before SDL starts, so that SDL leaves its own handlers out: they only post an event, which
    // a frame stuck in a long piece of work never reads.
    bb::platform::quitSignals::install(kQuitGrace);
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
        int status = driver.runScript(options->script, std::cerr);
        app.finish();
        return status;
    }
    return app.run();
}
