// The editors' frames at a phone's 1080 x 1920 pixels in the software renderer: the avatar
// editor (idle, with the tutorial open, with the colour window open) and the scene editor with
// the heaviest scene (20 avatars and 100 objects of each item kind): idle, while the child drags
// the front-most letter, while an avatar moves under the crowd, and, as the worst case, while
// the whole scene moves every frame (a tween over the whole screen, so every drawing changes).
// Beside each, the same frame's own draw list replayed with nothing but SDL calls (ReplayFrame):
// before every round the renderer records the calls of one frame, untimed, then the replay and
// the editor's whole frame are timed in turn, so that a machine busy with other work slows both
// alike. The replay draws into the window's surface too; the app's pixels are put back after it,
// untimed, so the app's next frame finds its window as it left it, as it always does.
// Goals: the editor's frame (wall time, what the user waits for) within 1.5 x the replay; the
// heavy scene idle and while dragging also within one 16.7 ms frame and 0.2 x the replay.
#include "ReplayFrame.h"

#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "composition/SceneModel.h"
#include "engine/Engine.h"
#include "platform/Input.h"
#include "main/App.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/SceneController.h"
#include "tutorial/TutorialController.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace bb;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kRounds = 80;
constexpr double kGoal = 1.5;
// The heavy scene's own goals, idle and while dragging.
constexpr double kHeavyGoal = 0.2;
constexpr double kFrameMs = 16.7;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Times {
    std::vector<double> cpu, wall;
    void add(double c, double w) {
        cpu.push_back(c);
        wall.push_back(w);
    }
    static double median(std::vector<double> v) { return share(std::move(v), 0.5); }
    /// The value `q` of the way up the sorted list (0.9: nine in ten are at most this).
    static double share(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        const auto at = std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())));
        std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
        return v[at];
    }
};

template <class F>
void timeOnce(Times& t, F&& f) {
    double c0 = threadMs(), w0 = wallMs();
    f();
    t.add(threadMs() - c0, wallMs() - w0);
}

struct Case {
    const char* name;
    const char* screen;
    /// Brings the screen to the state timed; every opening tween has ended after it.
    std::function<void(app::App&)> prepare;
    /// What changes before each frame (frame counts every frame run, recorded or timed).
    std::function<void(app::App&, int frame)> step = {};
    /// Held to the heavy scene's goals (one frame's time, 0.2 x the replay).
    bool heavy = false;
};

/// The heavy scene, settled, with the child's tutorial closed.
void heavyScene(app::App& app) {
    auto& editor = bb::bench::rootController<scene::SceneController>(app);
    // A first visit opens the tutorial; the child closes it first.
    engine::Engine& e = app.engine();
    engine::Node* window = e.screens().activeScreen()->root().find("GO_WindowTutorial");
    if (auto* tutorial = window ? window->get<tutorial::TutorialController>() : nullptr) tutorial->onClickClose();
    for (int i = 0; i < 60; ++i) e.runFrame();
    bb::bench::fillHeavyScene(e, editor);
    for (int i = 0; i < 60; ++i) e.runFrame();
}

void pointer(app::App& app, platform::PointerPhase phase, Vec2 canvas) {
    platform::InputFrame f;
    const Vec2 w = app.engine().mapping().toWindow(canvas);
    f.pointer.push_back({phase, w});
    f.pointerPosition = w;
    app.platform().inject(f);
}

/// Where the held finger is in frame `frame`: back and forth over 200 canvas units.
Vec2 fingerAt(Vec2 from, int frame) {
    const int phase = frame % 40;
    const float x = static_cast<float>(phase < 20 ? phase : 40 - phase) * 10.0f;
    return from + Vec2{x + 20, x * 0.5f};
}

Vec2 s_pressedAt;

/// The tutorial the first visit opens by itself, closed as its close button does.
void closeTutorial(engine::Engine& e) {
    engine::Node* window = e.screens().activeScreen()->root().find("GO_WindowTutorial");
    auto* tutorial = window ? window->get<tutorial::TutorialController>() : nullptr;
    if (!tutorial) {
        std::fprintf(stderr, "the editor has no tutorial window\n");
        std::exit(1);
    }
    tutorial->onClickClose();
}

void settle(engine::Engine& e) {
    for (int i = 0; i < 60; ++i) e.runFrame(); // one second: every opening tween has ended
}

avatar::AvatarController& avatarEditor(app::App& app) { return bb::bench::rootController<avatar::AvatarController>(app); }

} // namespace

int main(int argc, char** argv) {
    // An argument picks the cases whose name contains it (for profiling one of them).
    const std::string only = argc > 1 ? argv[1] : "";
    log::setQuiet(true);

    const Case cases[] = {
        {"idle", "05.Avatar", [](app::App& app) {
             closeTutorial(app.engine());
             settle(app.engine());
         }},
        {"tutorial open", "05.Avatar", [](app::App& app) { settle(app.engine()); }},
        {"colour window open", "05.Avatar", [](app::App& app) {
             closeTutorial(app.engine());
             settle(app.engine());
             avatarEditor(app).onClickColor();
             settle(app.engine());
         }},
        {"heavy scene idle", "04.Scene", heavyScene, {}, true},
        {"heavy scene drag", "04.Scene",
         [](app::App& app) {
             heavyScene(app);
             // The finger goes down on the front-most letter and stays down.
             auto& editor = bb::bench::rootController<scene::SceneController>(app);
             s_pressedAt = editor.model().objects(composition::kFont).back()->worldPosition();
             pointer(app, platform::PointerPhase::Down, s_pressedAt);
             for (int i = 1; i <= 3; ++i) {
                 pointer(app, platform::PointerPhase::Move, fingerAt(s_pressedAt, i));
                 app.engine().runFrame();
             }
         },
         [](app::App& app, int frame) { pointer(app, platform::PointerPhase::Move, fingerAt(s_pressedAt, frame)); },
         true},
        {"heavy avatar moving", "04.Scene", heavyScene,
         [](app::App& app, int frame) {
             // The first avatar placed, at the back of the crowd, goes across under everything.
             auto& editor = bb::bench::rootController<scene::SceneController>(app);
             engine::Node* avatar = editor.model().objects(composition::kAvatar).front();
             avatar->setWorldPosition(fingerAt({-300, 0}, frame));
         }},
        {"heavy whole tween", "04.Scene", heavyScene,
         [](app::App& app, int frame) {
             // Everything in the scene moves a little every frame: no drawing is the same twice.
             auto& editor = bb::bench::rootController<scene::SceneController>(app);
             engine::Node* scene = editor.model().containers().GO_Scene;
             engine::Node* letters = editor.model().containers().GO_Font;
             const float dx = frame % 2 ? 3.0f : -3.0f;
             for (engine::Node* n : {scene, letters}) {
                 Vec3 p = n->position();
                 p.x += dx;
                 n->setPosition(p);
             }
         }},
    };

    std::printf("frame at %d x %d, software renderer, median of %d rounds: wall ms (thread CPU ms in brackets)\n",
                kWidth, kHeight, kRounds);
    std::printf("%-20s %22s %22s %8s %17s %6s %8s %14s\n", "case", "editor ms", "SDL replay ms", "ratio", "goal",
                "calls", "Mpx", "9/10, slowest");
    const bb::bench::MachineLoad load;
    bool allMet = true;
    for (const Case& c : cases) {
        if (!only.empty() && std::string(c.name).find(only) == std::string::npos) continue;
        // Every case starts from a first visit in an empty data folder, whatever ran before.
        auto data = std::filesystem::temp_directory_path() / "bb_frame_bench";
        std::filesystem::remove_all(data);
        auto app = bb::bench::startApp(bb::bench::headlessOptions(data, c.screen, kWidth, kHeight));
        auto& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        c.prepare(*app);
        auto* renderer = dynamic_cast<platform::sdl::SdlRenderer*>(&app->platform().renderer());
        if (!renderer) {
            std::fprintf(stderr, "the app does not draw with SDL's renderer here\n");
            return 1;
        }

        SDL_Surface* surface = renderer->offscreenSurface();
        if (!surface) {
            std::fprintf(stderr, "the app does not draw off-screen here\n");
            return 1;
        }
        std::vector<std::uint8_t> kept(static_cast<std::size_t>(surface->pitch) * surface->h);
        Times mine, plain;
        std::vector<double> redrawn;
        std::vector<platform::sdl::RecordedCall> calls;
        int frame = 0;
        for (int i = 0; i < kRounds; ++i) {
            // The frame before, recorded untimed, so that every texture the replay draws is alive.
            if (c.step) c.step(*app, ++frame);
            calls.clear();
            renderer->recordCalls(&calls);
            engine.runFrame();
            renderer->recordCalls(nullptr);
            std::memcpy(kept.data(), surface->pixels, kept.size());
            timeOnce(plain, [&] { ::bench::replayFrame(renderer->sdl(), calls); });
            std::memcpy(surface->pixels, kept.data(), kept.size());
            if (c.step) c.step(*app, ++frame);
            timeOnce(mine, [&] { engine.runFrame(); });
            redrawn.push_back(static_cast<double>(renderer->drawStats().lastPixels) / 1e6);
        }
        const double m = Times::median(mine.wall), p = Times::median(plain.wall);
        const double ratio = p > 0 ? m / p : 0;
        const double goal = c.heavy ? kHeavyGoal : kGoal;
        const bool met = ratio <= goal && (!c.heavy || m <= kFrameMs);
        allMet = allMet && met;
        char goalText[32];
        if (c.heavy) std::snprintf(goalText, sizeof goalText, "%.1fx,%.1fms", goal, kFrameMs);
        else std::snprintf(goalText, sizeof goalText, "%.1fx", goal);
        std::printf("%-20s %10.2f (%7.2f) %12.2f (%7.2f) %7.2fx %12s %s %6zu %8.2f %6.1f %6.1f\n", c.name, m,
                    Times::median(mine.cpu), p, Times::median(plain.cpu), ratio, goalText, met ? "PASS" : "MISS",
                    calls.size(), Times::median(redrawn), Times::share(mine.wall, 0.9),
                    *std::max_element(mine.wall.begin(), mine.wall.end()));
        app.reset();
        std::filesystem::remove_all(data);
    }
    load.print();
    std::printf("SDL replay: the frame's own calls recorded by the renderer, drawn again with plain SDL calls on the "
                "same textures\n");
    std::printf("Mpx: the median area the frame drew again; 9/10, slowest: the editor's frame that nine in ten stay "
                "within, and the slowest (the scene's animations change a step every fifth frame)\n");
    return allMet ? 0 : 2;
}
