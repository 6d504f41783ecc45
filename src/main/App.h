#pragma once
// Boots the real app: the platform (in a window or off-screen), the engine with the baked asset
// tree, every controller the layouts name, and the first screen. main and the screen tests use it.
#include "engine/Engine.h"
#include "platform/Platform.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb::app {

struct AppOptions {
    platform::PlatformOptions platform;
    std::filesystem::path assets;     // empty = the baked tree this build was made with
    std::filesystem::path script;     // off-screen only
    std::filesystem::path frameLog;   // empty = no frame log (platform/FrameLog.h)
    std::string firstScreen = "01.Intro";
    int market = 0;
    bool debug = false;
    int language = -1;                // a language number for a first launch, -1 = the device's
    int textureBudgetMb = 256;        // megabytes of textures for pictures from user files
};

/// Parses the command line. Returns nothing and fills `error` (with a usage text) when it is wrong.
std::optional<AppOptions> parseArguments(const std::vector<std::string>& args, std::string& error);

class App {
public:
    /// Builds everything; check ok() and error() before use.
    explicit App(const AppOptions& options);
    ~App();

    bool ok() const { return m_engine != nullptr; }
    const std::string& error() const { return m_error; }
    /// True when another running copy of the app holds the data folder: this one wrote nothing.
    bool alreadyOpen() const { return m_startFailure == platform::StartFailure::AlreadyOpen; }
    platform::Platform& platform() { return *m_platform; }
    engine::Engine& engine() { return *m_engine; }

    /// Loads the first screen. False (and error()) when it cannot be built.
    bool start();
    /// The window's loop, until the app quits; then finish().
    int run();
    /// Saves what must outlive the run, as the app ends the normal way (by the window, the
    /// menu's quit, a signal taken by the frame loop, or the end of an off-screen script): the
    /// preferences, when anything changed since they were last flushed.
    void finish();

private:
    AppOptions m_options;
    std::unique_ptr<platform::Platform> m_platform;
    std::unique_ptr<engine::Engine> m_engine;
    std::string m_error;
    platform::StartFailure m_startFailure = platform::StartFailure::None;
};

/// Where the assets are when none are named: beside an installed program, else the baked tree.
std::filesystem::path defaultAssetDir();

/// Registers every controller the layouts name (safe to call more than once).
void registerControllers();

} // namespace bb::app
