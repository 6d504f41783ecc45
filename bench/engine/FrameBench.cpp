// The editors' frames at a phone's 1080 x 1920 pixels in the software renderer: the avatar
// editor (idle, with the tutorial open, with the colour window open) and the scene editor with
// the heaviest scene (20 avatars and 100 objects of each item kind). Beside each, the same
// frame's own draw list replayed with nothing but SDL calls (ReplayFrame): before every round
// the renderer records the calls of one frame, untimed, then the replay and the editor's whole
// frame are timed in turn, so that a machine busy with other work slows both alike. Goal: the
// editor's frame (wall time, what the user waits for) within 1.5 x the replay.
#include "ReplayFrame.h"

#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "engine/Engine.h"
#include "main/App.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/SceneController.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <chrono>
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
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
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
};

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
        {"heavy scene", "04.Scene", [](app::App& app) {
             auto& editor = bb::bench::rootController<scene::SceneController>(app);
             // A first visit opens the tutorial; the child closes it first.
             closeTutorial(app.engine());
             settle(app.engine());
             bb::bench::fillHeavyScene(app.engine(), editor);
             settle(app.engine());
         }},
    };

    std::printf("frame at %d x %d, software renderer, median of %d rounds: wall ms (thread CPU ms in brackets)\n",
                kWidth, kHeight, kRounds);
    std::printf("%-20s %22s %22s %8s %8s %12s\n", "case", "editor ms", "SDL replay ms", "ratio", "goal", "SDL calls");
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

        Times mine, plain;
        std::vector<platform::sdl::RecordedCall> calls;
        for (int i = 0; i < kRounds; ++i) {
            // The frame before, recorded untimed, so that every texture the replay draws is alive.
            calls.clear();
            renderer->recordCalls(&calls);
            engine.runFrame();
            renderer->recordCalls(nullptr);
            timeOnce(plain, [&] { ::bench::replayFrame(renderer->sdl(), calls); });
            timeOnce(mine, [&] { engine.runFrame(); });
        }
        const double m = Times::median(mine.wall), p = Times::median(plain.wall);
        const double ratio = p > 0 ? m / p : 0;
        allMet = allMet && ratio <= kGoal;
        std::printf("%-20s %10.2f (%7.2f) %12.2f (%7.2f) %7.2fx %7.1fx %s %6zu\n", c.name, m, Times::median(mine.cpu), p,
                    Times::median(plain.cpu), ratio, kGoal, ratio <= kGoal ? "PASS" : "MISS", calls.size());
        app.reset();
        std::filesystem::remove_all(data);
    }
    load.print();
    std::printf("SDL replay: the frame's own calls recorded by the renderer, drawn again with plain SDL calls on the "
                "same textures\n");
    return allMet ? 0 : 2;
}
