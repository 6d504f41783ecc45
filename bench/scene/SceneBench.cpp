// The scene editor at a phone's 1080 x 1920 pixels in the software renderer, with a full scene:
// 20 avatars and 100 objects of each of the five item kinds, the most one scene holds (520
// objects, the animated ones playing).
//
// - A frame of the scene in full-screen mode (the scene and its four buttons), through the whole
//   engine frame, against the same sprites drawn with plain renderer calls in the same run, in
//   alternation. Goal: at most 1.5 times the plain calls.
// - The same frame with the bottom bar and a grid shown, for reference.
// - The full-screen frame with every object sized and turned (each its own turn and size, as
//   two fingers or the wheel leave them), against the same turned sprites as plain renderer
//   calls (DrawParams::angleDegrees). Goal: at most 1.5 times the plain calls, as upright.
// - A press, drag and release of the front-most object as the child's finger makes it: the
//   pointer's events go in through the platform and each runs its frame, so the press goes
//   through the engine's dispatch and hit test over every object onto the object, then eight
//   drag frames and the release frame, each timed, in turn with as many idle frames of the same
//   scene. Each step is shown with what it costs beyond an idle frame; goal: the whole hold's own
//   work (the hold's frames beyond as many idle frames, which also meet the scene's animations)
//   within one 16.7 ms frame.
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "base/Picture.h"
#include "composition/SceneModel.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "main/App.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "scene/DragDropController.h"
#include "scene/SceneController.h"
#include "tutorial/TutorialController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

using namespace bb;

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

struct Editor {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_scene_bench";
    std::unique_ptr<app::App> app;
    scene::SceneController* editor = nullptr;
    engine::Node* front = nullptr;  // the object the drag cycle holds
    // The plain side: every sprite the frame draws, in drawing order, as plain renderer calls.
    std::vector<std::shared_ptr<platform::Texture>> textures;
    std::vector<platform::DrawParams> plain;

    engine::Engine& engine() { return app->engine(); }

    Editor() {
        log::setQuiet(true);
        std::filesystem::remove_all(data);
        app = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        for (int i = 0; i < 3; ++i) engine().runFrame();
        editor = &bench::rootController<scene::SceneController>(*app);
        fill();
    }
    ~Editor() {
        app.reset();
        std::filesystem::remove_all(data);
    }

    void fill() {
        // A first visit opens the tutorial over the scene; the child closes it first.
        if (engine::Node* window = engine().screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::TutorialController>()) tutorial->onClickClose();
        for (int i = 0; i < 60; ++i) engine().runFrame();
        front = bench::fillHeavyScene(engine(), *editor);
    }

    /// The sprites of the frame as drawn now, for the plain side.
    int untextured = 0;
    void snapshot() {
        untextured = 0;
        textures.clear();
        plain.clear();
        const engine::CanvasMapping map = engine().mapping();
        auto walk = [&](auto& self, engine::Node& n) -> void {
            if (!n.activeSelf()) return;
            if (auto* img = n.get<engine::Image>()) {
                if (auto tex = img->texture(); !tex && !img->picture().empty()) {
                    ++untextured;
                } else if (tex) {
                    platform::DrawParams p;
                    const engine::NodeTransform t = n.worldTransform();
                    p.dst = map.toWindow(n.drawRectFor(t));
                    p.angleDegrees = t.angle;
                    p.tint = img->color();
                    p.flipX = n.worldScale().x < 0;
                    textures.push_back(std::move(tex));
                    plain.push_back(p);
                }
            }
            for (std::size_t i = 0; i < n.childCount(); ++i) self(self, n.child(i));
        };
        walk(walk, engine().screens().activeScreen()->root());
    }

    void plainFrame() {
        auto& r = app->platform().renderer();
        r.setTarget(nullptr);
        r.clear(Color::black());
        for (std::size_t i = 0; i < plain.size(); ++i) r.draw(*textures[i], plain[i]);
        r.present();
    }

    void pointer(platform::PointerPhase phase, Vec2 at) {
        platform::InputFrame f;
        const Vec2 w = engine().mapping().toWindow(at);
        f.pointer.push_back({phase, w});
        f.pointerPosition = w;
        app->platform().inject(f);
        engine().runFrame();
    }
};

Editor& editor() {
    static Editor e;
    return e;
}

void setFullScreen(Editor& e, bool on) {
    if (on != (e.editor->mode() == scene::Mode::FullScreen)) {
        if (on) e.editor->onClickFullScreen();
        else e.editor->onClickFullScreenCancel();
        for (int i = 0; i < 3; ++i) e.engine().runFrame();
    }
    e.snapshot();
}

// Both ways in alternation, so that a machine busy with other work slows both alike.
void frameVersusPlain(benchmark::State& state, bool fullScreen) {
    Editor& e = editor();
    setFullScreen(e, fullScreen);
    double plain = 0, eng = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        e.plainFrame();
        plain += microsSince(t0);
        auto t1 = Clock::now();
        e.engine().runFrame();
        eng += microsSince(t1);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plain / n / 1000;
    state.counters["engine_ms"] = eng / n / 1000;
    state.counters["ratio"] = plain > 0 ? eng / plain : 0;
    state.counters["sprites"] = static_cast<double>(e.plain.size());
    state.counters["draws"] = e.engine().lastDrawCalls();
    state.counters["unloaded"] = e.untextured;
}

void BM_SceneFrameFullScreen(benchmark::State& state) { frameVersusPlain(state, true); }
void BM_SceneFrameWithBar(benchmark::State& state) { frameVersusPlain(state, false); }

/// Every object sized and turned (a fixed spread of turns and sizes), or all back upright.
void turnEverything(Editor& e, bool turned) {
    composition::SceneModel& model = e.editor->model();
    const std::vector<engine::Node*> nodes = model.shownNodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const float rotation = turned ? static_cast<float>(static_cast<int>(i * 37 % 340) - 170) : 0.0f;
        const float scale = turned ? 0.8f + 0.1f * static_cast<float>(i % 5) : 1.0f;
        model.setSizeAndTurn(*nodes[i], scale, rotation);
    }
    for (int i = 0; i < 3; ++i) e.engine().runFrame();
}

void BM_SceneFrameTurned(benchmark::State& state) {
    Editor& e = editor();
    turnEverything(e, true);
    frameVersusPlain(state, true);
    turnEverything(e, false);
}

BENCHMARK(BM_SceneFrameFullScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneFrameWithBar)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneFrameTurned)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual table, then each figure beside its goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            auto get = [&](const char* key) {
                auto it = r.counters.find(key);
                return it == r.counters.end() ? 0.0 : it->second.value;
            };
            const std::string name = r.benchmark_name();
            if (name.rfind("BM_SceneFrameFullScreen", 0) == 0) {
                frame = get("engine_ms");
                plain = get("plain_ms");
                ratio = get("ratio");
            } else if (name.rfind("BM_SceneFrameWithBar", 0) == 0) {
                barFrame = get("engine_ms");
                barPlain = get("plain_ms");
            } else if (name.rfind("BM_SceneFrameTurned", 0) == 0) {
                turnedFrame = get("engine_ms");
                turnedPlain = get("plain_ms");
                turnedRatio = get("ratio");
            }
        }
    }
    double frame = 0, plain = 0, ratio = 0, barFrame = 0, barPlain = 0;
    double turnedFrame = 0, turnedPlain = 0, turnedRatio = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msOf(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

/// The hold as the child makes it, step by step, in turn with an idle frame; prints the table.
void pressPath(Editor& e) {
    constexpr int kCycles = 30, kDragSteps = 8;
    constexpr float kDistance = 120;
    setFullScreen(e, false);
    scene::DragDropController& dd = e.editor->drags();
    std::vector<double> idle, idleRun, press, release, whole;
    std::vector<std::vector<double>> drags(kDragSteps);
    int held = 0, moved = 0;
    float direction = 1;
    for (int c = 0; c < kCycles; ++c) {
        // As many idle frames as the hold has, the first timed alone as well.
        const auto run = Clock::now();
        auto t = run;
        for (int i = 0; i < kDragSteps + 2; ++i) {
            e.engine().runFrame();
            if (i == 0) idle.push_back(msOf(t));
        }
        idleRun.push_back(msOf(run));
        const Vec2 at = e.front->worldPosition();
        const auto start = Clock::now();
        t = start;
        e.pointer(platform::PointerPhase::Down, at);
        press.push_back(msOf(t));
        if (dd.held() == e.front) ++held;
        for (int i = 1; i <= kDragSteps; ++i) {
            t = Clock::now();
            e.pointer(platform::PointerPhase::Move, at + Vec2{kDistance * direction * static_cast<float>(i) / kDragSteps, 0});
            drags[static_cast<std::size_t>(i - 1)].push_back(msOf(t));
        }
        t = Clock::now();
        e.pointer(platform::PointerPhase::Up, at + Vec2{kDistance * direction, 0});
        release.push_back(msOf(t));
        whole.push_back(msOf(start));
        // The drag starts once the finger has gone past the engine's threshold, so the object
        // follows for most of the way, not all of it.
        if ((e.front->worldPosition().x - at.x) * direction > kDistance / 2) ++moved;
        direction = -direction;
    }
    const double idleMs = median(idle);
    std::printf("\npress, drag and release of the front-most of %zu objects, through the engine's dispatch "
                "(median of %d holds, each in turn with an idle frame)\n",
                e.editor->model().containers().GO_Scene->childCount() + e.editor->model().containers().GO_Cartoon->childCount() +
                    e.editor->model().containers().GO_Font->childCount(),
                kCycles);
    std::printf("  %-28s %10s %16s\n", "step", "frame ms", "beyond idle ms");
    std::printf("  %-28s %10.2f %16s\n", "idle frame (the yardstick)", idleMs, "");
    double own = 0;
    auto row = [&](const std::string& what, double ms) {
        own += ms - idleMs;
        std::printf("  %-28s %10.2f %+16.2f\n", what.c_str(), ms, ms - idleMs);
    };
    row("press (dispatch, hit test)", median(press));
    for (int i = 0; i < kDragSteps; ++i) row("drag frame " + std::to_string(i + 1), median(drags[static_cast<std::size_t>(i)]));
    row("release", median(release));
    own = median(whole) - median(idleRun);
    std::printf("  %-28s %10.2f %16s   (%d frames)\n", "idle frames as many", median(idleRun), "", kDragSteps + 2);
    std::printf("  %-28s %10.2f %+16.2f   (%d frames)\n", "whole hold", median(whole), own, kDragSteps + 2);
    std::printf("  the press took the object in %d of %d holds and the drag moved it in %d\n", held, kCycles, moved);
    std::printf("goal: the whole hold's own work within one 16.7 ms frame: %.2f ms %s\n", own,
                own <= 16.7 && held == kCycles && moved == kCycles ? "PASS" : "MISS");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bench::MachineLoad load;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratio > 0)
        std::printf("full scene (20 avatars, 5 x 100 items), full screen: engine %.2f ms, plain renderer calls %.2f ms: %.2fx "
                    "(goal: at most 1.5x) %s\n",
                    reporter.frame, reporter.plain, reporter.ratio, reporter.ratio <= 1.5 ? "PASS" : "MISS");
    if (reporter.barFrame > 0)
        std::printf("the same with the bar and a grid: engine %.2f ms, plain renderer calls %.2f ms\n", reporter.barFrame,
                    reporter.barPlain);
    if (reporter.turnedRatio > 0)
        std::printf("every object sized and turned, full screen: engine %.2f ms, plain turned renderer calls %.2f ms: "
                    "%.2fx (goal: at most 1.5x) %s\n",
                    reporter.turnedFrame, reporter.turnedPlain, reporter.turnedRatio,
                    reporter.turnedRatio <= 1.5 ? "PASS" : "MISS");
    pressPath(editor());
    load.print();
    benchmark::Shutdown();
    return 0;
}
