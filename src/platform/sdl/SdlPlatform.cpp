// The SDL2 platform: window or off-screen surface, input, device services and the frame clock.
//
// Implements: createSdlPlatform for both modes. In the window, an accelerated renderer with vsync
// and batching, high-DPI drawing and a wall clock; off-screen, the software renderer on a surface,
// SDL's dummy video and audio drivers and a fixed-step clock, so runs repeat exactly and never
// wait for real time. Input merges the mouse and the first touch into one pointer (in the browser
// too, where SDL takes the canvas's touches itself), and takes the browser's back
// (platform/SystemBack.h) as the back key, as it takes Escape. In the page's window the gallery
// and the share sheet are the browser's (platform/web/WebGallery.h).
// Leaves out: multi-touch, game controllers and several windows, which the app does not use.
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/SystemBack.h"
#include "platform/desktop/DesktopBackupShelf.h"
#include "platform/desktop/DesktopGallery.h"
#include "platform/desktop/PicturesFolder.h"
#include "platform/desktop/RecordingAndroidBridge.h"
#include "platform/desktop/RecordingGallery.h"
#include "platform/desktop/RecordingMediaScanner.h"
#include "platform/desktop/RecordingShareSheet.h"
#include "platform/sdl/Locale.h"
#include "platform/sdl/PixelPool.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlShareSheet.h"
#include "platform/sdl/SdlText.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebBackupShelf.h"
#include "platform/web/WebGallery.h"
#endif

#include "base/Blocking.h"
#include "base/Files.h"
#include "base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

namespace bb::platform {
namespace {

using namespace bb::platform::sdl;

constexpr double kFixedStep = 1.0 / 60.0;
// Scripted runs must repeat, so their randomness does too.
constexpr std::uint32_t kHeadlessSeed = 0x5eed2024u;
// A stall (a breakpoint, a slow load) must not throw every animation to its end at once.
constexpr double kMaxFrameStep = 0.25;

// SDL keeps its own count of started subsystems; this one tells when the last platform is gone,
// so that SDL can free everything it holds.
int g_livePlatforms = 0;

class WallClock final : public Clock {
public:
    WallClock() : m_frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}

    double beginFrame() override {
        Uint64 t = SDL_GetPerformanceCounter();
        double step = m_started ? static_cast<double>(t - m_frameStart) / m_frequency : 1.0 / m_fps;
        step = std::clamp(step, 0.0, kMaxFrameStep);
        m_started = true;
        m_frameStart = t;
        m_now += step;
        return step;
    }
    double now() const override { return m_now; }
    void setTargetFps(int fps) override { m_fps = std::max(1, fps); }
    void endFrame() override {
        // With vsync the present already waited for the display and nothing is left to wait out;
        // without it (or on a faster display) this keeps us at the target rate. In the browser
        // the page's animation frames set the pace, and its main thread must not sleep.
        if (!threads::mayBlock()) return;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_frameStart) / m_frequency;
        double rest = 1.0 / m_fps - spent;
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
    }

private:
    double m_frequency;
    Uint64 m_frameStart = 0;
    bool m_started = false;
    double m_now = 0;
    int m_fps = 60;
};

class FixedClock final : public Clock {
public:
    double beginFrame() override {
        ++m_frames;
        return kFixedStep;
    }
    // Counting frames rather than adding steps keeps now() exact over any number of frames.
    double now() const override { return static_cast<double>(m_frames) * kFixedStep; }
    // Off-screen every frame is 1/60 s whatever rate the app asks for.
    void setTargetFps(int) override {}
    void endFrame() override {}

private:
    long long m_frames = 0;
};

class SdlInput final : public Input {
public:
    SdlInput(SDL_Window* window, bool headless) : m_window(window), m_headless(headless) {
        // Desktop SDL starts with text input on; keys must not turn into text until a field asks.
        if (!headless) SDL_StopTextInput();
        m_threshold = 10.0f;
        float ddpi = 0, hdpi = 0, vdpi = 0;
        if (!headless && SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) {
            // A tenth of an inch, the distance at which a finger clearly means to move.
            m_threshold = std::max(8.0f, 0.1f * ddpi);
            m_dpi = ddpi;
        }
    }

    void startTextInput(const RectI& area) override {
        m_active = true;
        if (m_headless) return;
        float s = pixelsPerPoint();
        SDL_Rect r{static_cast<int>(area.x / s), static_cast<int>(area.y / s), static_cast<int>(area.w / s),
                   static_cast<int>(area.h / s)};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }
    void stopTextInput() override {
        m_active = false;
        m_composition.clear();
        if (!m_headless) SDL_StopTextInput();
    }
    bool textInputActive() const override { return m_active; }
    float dragThreshold() const override { return m_threshold; }
    void setDragThreshold(float pixels) override { m_threshold = std::max(1.0f, pixels); }
    float dpi() const override { return m_dpi; }

    /// Window points to renderer pixels (more than 1 on high-DPI screens).
    float pixelsPerPoint() const {
        if (m_headless) return 1.0f;
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        SDL_GetWindowSizeInPixels(m_window, &pw, &ph);
        return w > 0 && pw > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    }

    std::string m_composition;

private:
    SDL_Window* m_window;
    bool m_headless;
    bool m_active = false;
    float m_threshold;
    float m_dpi = 160.0f;
};

class SdlDevice final : public Device {
public:
    SdlDevice(EventLog& log, std::filesystem::path dataDir, std::string language, int androidSdk, bool headless)
        : m_log(log), m_dataDir(std::move(dataDir)), m_language(std::move(language)), m_androidSdk(androidSdk),
          m_headless(headless), m_rng(headless ? kHeadlessSeed : std::random_device{}()) {}

    const std::filesystem::path& dataDir() const override { return m_dataDir; }
    std::string languageTag() const override { return m_language; }
    void setKeepAwake(bool on) override {
        if (m_headless) return;
        if (on) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
    void openUrl(const std::string& url) override {
        m_log.add("url " + url);
        if (!m_headless && SDL_OpenURL(url.c_str()) != 0) log::warn(std::string("Link did not open: ") + SDL_GetError());
    }
    void quit() override {
        if (!m_quit) m_log.add("quit");
        m_quit = true;
    }
    bool quitRequested() const override { return m_quit; }
    std::tm localTime() const override {
        std::time_t t = std::time(nullptr);
        std::tm out{};
        localtime_r(&t, &out);
        return out;
    }
    int randomInt(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(m_rng);
    }
    int androidSdk() const override { return m_androidSdk; }

private:
    EventLog& m_log;
    std::filesystem::path m_dataDir;
    std::string m_language;
    int m_androidSdk;
    bool m_headless;
    bool m_quit = false;
    std::mt19937 m_rng;
};

std::string systemLanguageTag() {
    std::string tag = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) tag = languageTagFromLocale(locales[0].language, locales[0].country ? locales[0].country : "");
        SDL_free(locales);
    }
    return tag;
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override {
        m_audio.reset();
        m_text.reset();
        m_renderer.reset();
        if (m_window) SDL_DestroyWindow(m_window);
        if (m_subsystems) SDL_QuitSubSystem(m_subsystems);
        if (--g_livePlatforms == 0) SDL_Quit();
    }

    bool start(const PlatformOptions& options, std::string& error, StartFailure& failure);

    Renderer& renderer() override { return *m_renderer; }
    TextRasterizer& text() override { return *m_text; }
    Audio& audio() override { return *m_audio; }
    Input& input() override { return *m_input; }
    Device& device() override { return *m_device; }
    Clock& clock() override { return *m_clock; }
    Prefs& prefs() override { return *m_prefs; }
    EventLog& log() override { return m_log; }
    Gallery& gallery() override { return *m_gallery; }
    ShareSheet& shareSheet() override { return *m_share; }
    AndroidBridge& androidBridge() override { return *m_bridge; }
    MediaScanner& mediaScanner() override { return *m_scanner; }
    BackupShelf& backupShelf() override { return *m_shelf; }
    bool headless() const override { return m_headless; }

    InputFrame pollInput() override;
    void inject(const InputFrame& input) override { m_injected.push_back(input); }

    SdlPlatform() { ++g_livePlatforms; }

private:
    void pointer(InputFrame& frame, PointerPhase phase, float x, float y);
    bool openDataFolder(const PlatformOptions& options, std::string& error, StartFailure& failure);

    // First, so that it is let go of last, after everything that may still write.
    files::FileLock m_dataLock;
    std::filesystem::path m_dataDir;
    EventLog m_log;
    bool m_headless = false;
    Uint32 m_subsystems = 0;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<SdlRenderer> m_renderer;
    std::unique_ptr<SdlText> m_text;
    std::unique_ptr<SdlAudio> m_audio;
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<SdlDevice> m_device;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<Gallery> m_gallery;
    std::unique_ptr<ShareSheet> m_share;
    std::unique_ptr<AndroidBridge> m_bridge;
    std::unique_ptr<MediaScanner> m_scanner;
    std::unique_ptr<BackupShelf> m_shelf;
    std::deque<InputFrame> m_injected;
    Vec2 m_pointer;
};

bool SdlPlatform::openDataFolder(const PlatformOptions& options, std::string& error, StartFailure& failure) {
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
        // SDL_GetPrefPath needs no SDL_Init, so a second copy stops before any window opens.
        if (char* pref = SDL_GetPrefPath("Larkvane", "BubbleBloom")) {
            dataDir = pref;
            SDL_free(pref);
        } else {
            error = std::string("No private data folder: ") + SDL_GetError();
            return false;
        }
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        if (!std::filesystem::is_directory(dataDir, ec)) {
            error = "cannot make the data folder " + dataDir.string();
            return false;
        }
    }
    auto lock = files::FileLock::tryTake(dataDir / kDataLockFile);
    if (!lock) {
        // A folder where the lock file cannot be made at all (read-only media) is no reason not
        // to start; the record folders still never replace a file.
        log::warn("the data folder cannot be locked, so a second copy of the app would not be kept out: " +
                  lock.error().message);
    } else if (!lock->held()) {
        failure = StartFailure::AlreadyOpen;
        error = "Bubble Bloom is already open: another copy of the app";
        if (lock->holder() > 0) error += " (process " + std::to_string(lock->holder()) + ")";
        error += " is using the data folder " + dataDir.string() + ". This copy stops and changes nothing.";
        if (!options.headless) {
            const char* text = "Bubble Bloom is already open.\n\nOnly one copy of the app can use your avatars, "
                               "scenes and movies at a time. Please go on in the copy that is open.";
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Bubble Bloom", text, nullptr);
        }
        return false;
    } else {
        m_dataLock = std::move(*lock);
    }
    m_dataDir = dataDir;
    return true;
}

bool SdlPlatform::start(const PlatformOptions& options, std::string& error, StartFailure& failure) {
    m_headless = options.headless;
    // Texture pixels out of the heap, before SDL allocates anything (PixelPool.h).
    PixelPool::install();
    // The data folder's lock comes before anything that writes (the event log, the preferences)
    // or shows (the window): a second copy must leave no trace.
    if (!openDataFolder(options, error, failure)) return false;
    const std::filesystem::path& dataDir = m_dataDir;
    if (!options.logFile.empty() && !m_log.openFile(options.logFile)) {
        error = "cannot write the event log " + options.logFile.string();
        return false;
    }

    if (m_headless) {
        // Hints at override strength win over the environment, so a developer's SDL_VIDEODRIVER
        // cannot pull a test run onto the desktop.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, m_headless ? "0" : "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A touch arrives once, as the mouse; real mouse input is not turned into touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");

    const Uint32 wanted = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(wanted) != 0) {
        error = std::string("SDL did not start: ") + SDL_GetError();
        return false;
    }
    m_subsystems = wanted;

    int w = std::max(1, options.width), h = std::max(1, options.height);
    if (m_headless) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!r) {
            error = std::string("The off-screen renderer did not start: ") + SDL_GetError();
            if (surface) SDL_FreeSurface(surface);
            return false;
        }
        m_renderer = std::make_unique<SdlRenderer>(r, nullptr, surface);
        m_clock = std::make_unique<FixedClock>();
    } else {
        m_window = SDL_CreateWindow("Bubble Bloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_window) {
            error = std::string("The window did not open: ") + SDL_GetError();
            return false;
        }
        SDL_Renderer* r = SDL_CreateRenderer(
            m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!r) {
            log::warn(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
            r = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!r) {
            error = std::string("No renderer: ") + SDL_GetError();
            return false;
        }
        m_renderer = std::make_unique<SdlRenderer>(r, m_window, nullptr);
        m_clock = std::make_unique<WallClock>();
    }

    std::string language = options.languageTag.empty() ? systemLanguageTag() : options.languageTag;
    m_device = std::make_unique<SdlDevice>(m_log, dataDir, language, options.androidSdk, m_headless);
    m_text = std::make_unique<SdlText>();
    m_audio = std::make_unique<SdlAudio>(m_log);
    m_input = std::make_unique<SdlInput>(m_window, m_headless);
    m_prefs = std::make_unique<Prefs>(dataDir / "prefs.dat");
    if (m_headless || options.mediaStandIns) {
        m_gallery = std::make_unique<RecordingGallery>(m_log, dataDir, options.galleryRefused);
        m_share = std::make_unique<RecordingShareSheet>(m_log, dataDir);
        m_shelf = std::make_unique<RecordingBackupShelf>(m_log, dataDir);
    } else {
#ifdef __EMSCRIPTEN__
        // The page's window: downloads, and the Web Share API where the browser shares files.
        m_gallery = std::make_unique<web::WebGallery>(m_log);
        m_share = std::make_unique<web::WebShareSheet>(m_log);
        // Backups are downloads; a restore's file comes from the browser's file picker.
        m_shelf = std::make_unique<web::WebBackupShelf>(m_log);
#else
        m_gallery = std::make_unique<DesktopGallery>(m_log, picturesFolder());
        m_share = std::make_unique<SdlShareSheet>(m_log, *m_gallery);
        m_shelf = std::make_unique<DesktopBackupShelf>(m_log, documentsFolder());
#endif
    }
    // Neither the desktop nor an off-screen run has an Android side or a media index to tell.
    m_bridge = std::make_unique<RecordingAndroidBridge>(m_log, dataDir);
    m_scanner = std::make_unique<RecordingMediaScanner>(m_log);
    return true;
}

void SdlPlatform::pointer(InputFrame& frame, PointerPhase phase, float x, float y) {
    float s = m_input->pixelsPerPoint();
    Vec2 p{x * s, y * s};
    m_pointer = p;
    // Several moves in one frame say no more than the last of them.
    if (phase == PointerPhase::Move && !frame.pointer.empty() && frame.pointer.back().phase == PointerPhase::Move) {
        frame.pointer.back().position = p;
        return;
    }
    frame.pointer.push_back({phase, p});
}

InputFrame SdlPlatform::pollInput() {
    InputFrame frame;
    bool composing = !m_input->m_composition.empty();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            frame.quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            frame.paused = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                frame.paused = true;
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                frame.resized = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) pointer(frame, PointerPhase::Down, e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) pointer(frame, PointerPhase::Up, e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            pointer(frame, PointerPhase::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            const bool shifted = (SDL_GetModState() & KMOD_SHIFT) != 0;
            // Some systems turn Shift and the wheel into a sideways wheel.
            float steps = e.wheel.preciseY != 0 || !shifted ? e.wheel.preciseY : -e.wheel.preciseX;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            frame.scroll += steps;
            frame.scrollShifted |= shifted;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger also comes as the mouse; the fingers tell a second one apart.
            const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                       : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
            const float w = static_cast<float>(m_renderer->outputWidth());
            const float h = static_cast<float>(m_renderer->outputHeight());
            frame.fingers.push_back({static_cast<long long>(e.tfinger.fingerId), phase, {e.tfinger.x * w, e.tfinger.y * h}});
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                frame.backPressed = true;
            }
            if (e.key.repeat == 0) {
                const SDL_Keymod mods = static_cast<SDL_Keymod>(e.key.keysym.mod);
                // Cmd on a Mac is what Ctrl is elsewhere.
                if ((mods & (KMOD_CTRL | KMOD_GUI)) && !(mods & KMOD_ALT)) {
                    const SDL_Keycode key = e.key.keysym.sym;
                    if (key >= SDLK_a && key <= SDLK_z) {
                        std::string chord = (mods & KMOD_SHIFT) ? "CTRL+SHIFT+" : "CTRL+";
                        chord += static_cast<char>('A' + (key - SDLK_a));
                        frame.shortcuts.push_back(std::move(chord));
                    }
                }
            }
            // While the IME composes, these keys edit the composition, not the field.
            if (m_input->textInputActive() && !composing) {
                if (e.key.keysym.sym == SDLK_BACKSPACE) frame.backspace = true;
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) frame.enter = true;
            }
            break;
        case SDL_TEXTINPUT:
            if (m_input->textInputActive()) {
                frame.text.emplace_back(e.text.text);
                m_input->m_composition.clear();
            }
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                frame.droppedFiles.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_TEXTEDITING:
            if (m_input->textInputActive()) m_input->m_composition = e.edit.text;
            break;
        case SDL_TEXTEDITING_EXT:
            if (m_input->textInputActive() && e.editExt.text) m_input->m_composition = e.editExt.text;
            SDL_free(e.editExt.text);
            break;
        default:
            break;
        }
        composing = !m_input->m_composition.empty();
    }
    frame.composition = m_input->m_composition;
    for (auto& chosen : m_shelf->takeChosen()) frame.droppedFiles.push_back(std::move(chosen));
    // The browser's back (its history) comes from the page, not as a key.
    if (systemBack::take()) frame.backPressed = true;
    // A SIGTERM or SIGINT is a quit like closing the window; taking it here, once a frame, is
    // what tells the signal watchdog that the frame loop is alive.
    if (int signal = quitSignals::take()) {
        m_log.add("quit by signal " + std::to_string(signal));
        frame.quitRequested = true;
    }

    while (!m_injected.empty()) {
        InputFrame& in = m_injected.front();
        for (const auto& p : in.pointer) {
            frame.pointer.push_back(p);
            m_pointer = p.position;
        }
        frame.scroll += in.scroll;
        frame.scrollShifted |= in.scrollShifted;
        for (const auto& finger : in.fingers) frame.fingers.push_back(finger);
        frame.backPressed |= in.backPressed;
        for (auto& k : in.shortcuts) frame.shortcuts.push_back(std::move(k));
        for (auto& t : in.text) frame.text.push_back(std::move(t));
        if (!in.composition.empty()) frame.composition = in.composition;
        frame.backspace |= in.backspace;
        frame.enter |= in.enter;
        frame.quitRequested |= in.quitRequested;
        frame.paused |= in.paused;
        frame.resized |= in.resized;
        for (auto& f : in.droppedFiles) frame.droppedFiles.push_back(std::move(f));
        m_injected.pop_front();
    }
    frame.pointerPosition = m_pointer;
    return frame;
}

} // namespace

std::unique_ptr<Platform> createSdlPlatform(const PlatformOptions& options, std::string& error,
                                            StartFailure* failure) {
    auto platform = std::make_unique<SdlPlatform>();
    StartFailure why = StartFailure::Other;
    bool started = platform->start(options, error, why);
    if (failure) *failure = started ? StartFailure::None : why;
    if (!started) return nullptr;
    return platform;
}

} // namespace bb::platform
