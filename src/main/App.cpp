/*
 * Turns the command line into AppOptions, then builds the app from them in a fixed order:
 * controllers and configuration, platform, asset folder, engine, optional frame log, texts. A step
 * that fails puts its reason in m_error and leaves m_engine null, which is what ok() tests, so a
 * caller checks ok() before start(), and start() before run(). The engine holds on to the platform
 * it was given, so on failure and at the end alike the engine is released first. finish() flushes
 * the preferences and is separate from destruction.
 */
#include "main/App.h"

#include "avatar/AInfoController.h"
#include "base/Log.h"
#include "avatar/AvatarController.h"
#include "core/AppConfig.h"
#include "core/Singleton.h"
#include "core/Texts.h"
#include "core/SoundsController.h"
#include "engine/Controller.h"
#include "scene/AvatarStripController.h"
#include "scene/SInfoController.h"
#include "scene/SceneController.h"
#include "scene/Trash.h"
#include "shell/IntroController.h"
#include "shell/LoadingController.h"
#include "shell/MenuController.h"
#include "shell/ReviewController.h"
#include "drafts/DraftQuestionController.h"
#include "storage/SSaveLoadController.h"
#include "studio/EditController.h"
#include "studio/MInfoController.h"
#include "studio/StudioController.h"
#include "tutorial/ATutorialController.h"
#include "tutorial/MTutorialController.h"
#include "tutorial/STutorialController.h"
#include "widgets/ScrollerController.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"

#include <charconv>

#ifndef BB_DEFAULT_ASSET_DIR
#define BB_DEFAULT_ASSET_DIR "assets"
#endif
#ifndef BB_INSTALLED_ASSET_DIR
#define BB_INSTALLED_ASSET_DIR "../share/bubblebloom"
#endif

namespace bb::app {

using core::Singleton;
using core::SoundsController;
using core::Texts;
using core::AppConfig;
using core::appConfig;

namespace {
const char* const kUsage =
    "usage: bubblebloom [--data DIR] [--language N] [--market N] [--android-sdk N] [--debug] [--assets DIR]\n"
    "                   [--texture-budget MB] [--frame-log FILE]\n"
    "       bubblebloom --headless --size WxH --script FILE [--data DIR] [--language N] [--market N]\n"
    "                   [--android-sdk N] [--refuse-gallery] [--log FILE] [--frame-log FILE]\n"
    "  --market N       0 Android store, 1 second Android store, 2 iOS store, 3..9 builds without a store link\n"
    "  --android-sdk N  play an Android device of that API level (pictures and GIFs go to stand-ins)\n"
    "  --refuse-gallery the stand-in gallery refuses the permission to save\n"
    "  --frame-log FILE one line per frame: its number, the milliseconds of update, draw and present,\n"
    "                   and off-screen the script line it ran for\n";

// True only when the whole string is one number that fits an int: "12" passes, while "12px" stops
// before the end and "", "+5" and " 5" do not parse at all. On overflow or when nothing parses,
// out keeps its old value.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

// Expects the arguments without the program's name, since args[0] is already read as an option. An
// option given twice keeps its last value, except that --headless, --debug and --refuse-gallery
// can only be switched on.
std::optional<AppOptions> parseArguments(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    // Returns nullopt, so each bad argument can fill error and leave parseArguments in a single
    // return statement.
    auto fail = [&](const std::string& why) {
        error = why + "\n" + kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves the loop's own index past it, so the value
        // is not read as an option on the next turn. It returns false, leaving out alone, when the
        // option came last.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.platform.headless = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--refuse-gallery") {
            o.platform.galleryRefused = true;
        } else if (a == "--size") {
            if (!value(v)) return fail("--size needs WxH");
            auto x = v.find('x');
            int w = 0, h = 0;
            // With "540x960" the x is at 3, giving "540" and "960". The split is at the first x,
            // so "540x960x2" leaves "960x2", which parseInt refuses. Both sides must lie in
            // 16..8192.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return fail("--size must be WxH, for example 540x960");
            o.platform.width = w;
            o.platform.height = h;
        } else if (a == "--script") {
            if (!value(v)) return fail("--script needs a file");
            o.script = v;
        } else if (a == "--data") {
            if (!value(v)) return fail("--data needs a folder");
            o.platform.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return fail("--assets needs a folder");
            o.assets = v;
        } else if (a == "--log") {
            if (!value(v)) return fail("--log needs a file");
            o.platform.logFile = v;
        } else if (a == "--frame-log") {
            if (!value(v)) return fail("--frame-log needs a file");
            o.frameLog = v;
        } else if (a == "--screen") {
            if (!value(v)) return fail("--screen needs a screen name");
            o.firstScreen = v;
        } else if (a == "--texture-budget") {
            int mb = 0;
            // A missing value, a non-number and a number out of range share one message; the order
            // of the tests matters, as v is filled by value() before parseInt reads it.
            if (!value(v) || !parseInt(v, mb) || mb < 16 || mb > 4096)
                return fail("--texture-budget must be 16..4096 (megabytes)");
            o.textureBudgetMb = mb;
        } else if (a == "--language" || a == "--market" || a == "--android-sdk") {
            // The three options share the reading of the number and differ only in range. A "-1"
            // parses but is then refused, so the language default of -1, the device's own, is had
            // only by leaving --language out.
            int n = 0;
            if (!value(v) || !parseInt(v, n)) return fail(a + " needs a number");
            if (a == "--language") {
                if (n < 0 || n > 13) return fail("--language must be 0..13");
                o.language = n;
            } else if (a == "--market") {
                if (n < 0 || n > 9) return fail("--market must be 0..9");
                o.market = n;
            } else {
                if (n < 0 || n > 99) return fail("--android-sdk must be 0..99");
                o.platform.androidSdk = n;
            }
        } else {
            return fail("unknown argument: " + a);
        }
    }
    // An Android level or an iOS build is a device this desktop is not: its media go to the
    // stand-ins in the data folder, in the window too.
    o.platform.mediaStandIns = o.platform.androidSdk > 0 || o.market == 2;
    // These two rules wait until the loop is over because the options may come in any order:
    // --script may stand before --headless.
    if (o.platform.headless && o.script.empty()) return fail("--headless needs --script FILE");
    if (!o.platform.headless && !o.script.empty()) return fail("--script runs only with --headless");
    return o;
}

// The string is the key a type is registered under and is given apart from the type, so renaming a
// C++ class must leave its key alone as long as layouts use it.
void registerControllers() {
    using engine::ControllerRegistry;
    ControllerRegistry::add<Singleton>("Singleton");
    ControllerRegistry::add<SoundsController>("SoundsController");
    ControllerRegistry::add<shell::IntroController>("IntroController");
    ControllerRegistry::add<shell::MenuController>("MenuController");
    ControllerRegistry::add<shell::LoadingController>("LoadingController");
    ControllerRegistry::add<windows::SettingController>("SettingController");
    ControllerRegistry::add<shell::ReviewController>("ReviewController");
    ControllerRegistry::add<drafts::DraftQuestionController>("DraftQuestionController");
    ControllerRegistry::add<windows::MoreAppsController>("MoreAppsController");
    ControllerRegistry::add<avatar::AvatarController>("AvatarController");
    ControllerRegistry::add<avatar::AInfoController>("AInfoController");
    ControllerRegistry::add<tutorial::ATutorialController>("ATutorialController");
    ControllerRegistry::add<scene::SceneController>("SceneController");
    ControllerRegistry::add<scene::SInfoController>("SInfoController");
    ControllerRegistry::add<scene::Trash>("Trash");
    ControllerRegistry::add<storage::SSaveLoadController>("SSaveLoadController");
    ControllerRegistry::add<studio::StudioController>("StudioController");
    ControllerRegistry::add<studio::EditController>("EditController");
    ControllerRegistry::add<studio::MInfoController>("MInfoController");
    ControllerRegistry::add<tutorial::MTutorialController>("MTutorialController");
    ControllerRegistry::add<scene::AvatarStripController>("AvatarStripController");
    ControllerRegistry::add<tutorial::STutorialController>("STutorialController");
    widgets::ScrollerController::registerControllers();
}

std::filesystem::path defaultAssetDir() {
    // Installed: the tree in the data folder beside the program's bin folder, found from the
    // program's own place so that any install prefix works. Otherwise the tree this build baked.
    std::error_code ec;
    // The error_code forms report failure instead of throwing. Where /proc/self/exe cannot be
    // read, as on systems without it, the baked tree is used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // With the default setting, /usr/bin/bubblebloom gives /usr/bin/../share/bubblebloom,
        // normalised to /usr/share/bubblebloom. It counts as an installed tree only if it has a
        // Screens folder, so a program run from a build folder normally falls through to the baked
        // tree.
        const auto installed = (exe.parent_path() / BB_INSTALLED_ASSET_DIR).lexically_normal();
        if (std::filesystem::is_directory(installed / "Screens", ec)) return installed;
    }
    return BB_DEFAULT_ASSET_DIR;
}

App::App(const AppOptions& options) : m_options(options) {
    registerControllers();
    AppConfig& config = appConfig();
    config.market = options.market;
    config.debug = options.debug;
    config.languageOverride = options.language;

    // On failure the reason is left in m_error and the kind of failure in m_startFailure, from
    // which alreadyOpen() answers. Both must still be readable after the constructor gives up.
    m_platform = platform::createSdlPlatform(options.platform, m_error, &m_startFailure);
    if (!m_platform) return;
    std::filesystem::path assets = options.assets.empty() ? defaultAssetDir() : options.assets;
    if (!std::filesystem::is_directory(assets)) {
        m_error = "the asset folder " + assets.string() + " does not exist (build the project first)";
        m_platform.reset();
        return;
    }
    // The run's log names the tree used, so an install can be checked to use its own.
    m_platform->log().add("assets " + assets.string());
    m_engine = std::make_unique<engine::Engine>(*m_platform, assets);
    m_engine->pictures().setBudget(static_cast<std::size_t>(options.textureBudgetMb) * 1024u * 1024u);
    // Opened once the data folder is ours: a copy that finds the app already open writes nothing.
    if (!options.frameLog.empty()) {
        auto frameLog = platform::FrameLog::open(options.frameLog);
        if (!frameLog) {
            m_error = "cannot write the frame log " + options.frameLog.string();
            m_engine.reset();
            m_platform.reset();
            return;
        }
        m_engine->setFrameLog(std::move(frameLog));
    }
    // The texts are read through the engine's assets, so this can only come once the engine
    // exists. A failure therefore has to take down an engine that was already built, or ok() would
    // report true.
    if (!Texts::shared().load(m_engine->assets())) {
        m_error = "the app's texts are missing from " + assets.string() + " (build the project first)";
        m_engine.reset();
        m_platform.reset();
    }
}

// Members would be destroyed in this order anyway; the explicit reset makes the engine go before
// the line that clears the global pointer.
App::~App() {
    // The engine's screens go before the platform they draw with; the global object with them.
    m_engine.reset();
    // The pointer is static and outlives this App, so it is cleared lest a later App in the same
    // process, as in tests, find the old object.
    Singleton::instance = nullptr;
}

// Needs ok(), as m_engine is used unchecked. When the screen cannot be loaded the engine stays, so
// ok() remains true and only the return value and error() tell of it.
bool App::start() {
    if (!m_engine->screens().loadNow(m_options.firstScreen)) {
        m_error = m_engine->screens().lastError();
        return false;
    }
    return true;
}

// The loop's status is returned as it was, even when finish() could not save.
int App::run() {
    int status = m_engine->run();
    finish();
    return status;
}

// The destructor does not call this, so whoever drives the engine without run() must call it. A
// failed save is only logged, and an App whose platform was never made is accepted.
void App::finish() {
    if (m_platform && !m_platform->prefs().flush()) log::warn("the settings could not be saved as the app ended");
}

} // namespace bb::app
