// Bubble Bloom: builds the platform, the engine and the first screen, then runs the window's
// loop, or, off-screen, a script of taps and checks.
#include "main/App.h"
#include "main/Run.h"
#include "platform/QuitSignals.h"

#include <chrono>
#include <iostream>

namespace {
// How long a SIGTERM or SIGINT waits for the frame loop before the app ends without it.
constexpr std::chrono::milliseconds kQuitGrace{2000};
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = bb::app::parseArguments(args, error);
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
    return options->platform.headless ? bb::app::runScript(*options) : bb::app::runWindow(*options);
}
