// The scene editor at a phone's 1080 x 1920 pixels in the software renderer, with a full scene:
// 20 avatars and 100 objects of each of the five item kinds, the most one scene holds (520
// objects, the animated ones playing).
//
// - A frame of the scene in full-screen mode (the scene and its four buttons), through the whole
//   engine frame, against the same sprites drawn with plain renderer calls in the same run, in
//   alternation. Goal: at most 1.5 times the plain calls.
// - The same frame with the bottom bar and a grid shown, for reference.
// - A press, drag and release of the front-most object: the editor's whole work for one hold
//   (hit query, lift, moves, drop back into its layer, restack). Goal: within one 16.7 ms frame.
#include "base/Log.h"
#include "common/BenchApp.h"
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

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

using namespace bb;

namespace {

using Clock = std::chrono::steady_clock;

double microsSince(Clock::time_point t0) { return std::chrono::duration<double, std::micro>(Clock::now() - t0).count(); }

struct Editor {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_scene_bench";
    std::unique_ptr<App> app;
    SceneController* editor = nullptr;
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
        editor = &bench::rootController<SceneController>(*app);
        fill();
    }
    ~Editor() {
        app.reset();
        std::filesystem::remove_all(data);
    }

    /// A figure-like avatar picture: opaque in an oval, clear around it, as a cropped avatar is.
    static Picture avatarPicture(int w, int h, int shade) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x - w / 2.0f) / (w / 2.0f), dy = (y - h / 2.0f) / (h / 2.0f);
                auto* px = p.pixel(x, y);
                px[0] = static_cast<std::uint8_t>(shade);
                px[1] = static_cast<std::uint8_t>(x * 255 / w);
                px[2] = static_cast<std::uint8_t>(y * 255 / h);
                px[3] = dx * dx + dy * dy <= 1 ? 255 : 0;
            }
        return p;
    }

    void fill() {
        unsigned seed = 2024;
        auto rnd = [&seed](int lo, int hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo));
        };
        auto png = std::make_shared<const std::string>("png");
        SceneModel& m = editor->model();
        for (int i = 0; i < 20; ++i) {
            Picture picture = avatarPicture(360, 540, 40 + 10 * i);
            auto entry = engine().pictures().entry("bench/avatar/" + std::to_string(i),
                                                   [picture]() -> Result<Picture> { return picture; });
            engine::Node* n = editor->PlaceAvatar(entry, 360, 540, i, png);
            if (n) n->setWorldPosition({float(rnd(-420, 420)), float(rnd(-300, 700))});
        }
        for (int c : {scene::kEtc, scene::kPet, scene::kCartoon, scene::kSpeechBubble, scene::kFont}) {
            editor->iCurrentCategory = c;
            const int offered = m.pickCount(c);
            for (int i = 0; i < 100; ++i) {
                editor->OnClickItem(i % offered);
                m.objects(c).back()->setWorldPosition({float(rnd(-460, 460)), float(rnd(-350, 850))});
            }
        }
        front = m.objects(scene::kFont).back();
        // Every picture decoded and on its texture before anything is timed.
        for (int i = 0; i < 600 && (i < 30 || engine().pictures().pendingCount() > 0); ++i) engine().runFrame();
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
                    p.dst = map.toWindow(n.worldRect());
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
    if (on != e.editor->bFullScreen) {
        if (on) e.editor->OnClickFullScreen();
        else e.editor->OnClickFullScreenCancel();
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

// The work of one hold: the press (the hit query over every object, the lift into GO_Drag),
// the drag start, two moves and the release (back into its layer, restacking the container,
// the selection). A frame follows each cycle, untimed, as the app runs one between events.
void BM_PressDragRelease(benchmark::State& state) {
    Editor& e = editor();
    setFullScreen(e, false);
    DragDropController& dd = *e.editor->DD;
    double cycle = 0;
    float direction = 1;
    for (auto _ : state) {
        const Vec2 at = e.front->worldPosition();
        auto t0 = Clock::now();
        dd.OnPointerDown(at);
        dd.OnDragBegin(at);
        dd.OnDrag(at + Vec2{60 * direction, 0});
        dd.OnDrag(at + Vec2{120 * direction, 0});
        dd.OnPointerUp();
        cycle += microsSince(t0);
        state.PauseTiming();
        e.engine().runFrame();
        state.ResumeTiming();
        direction = -direction;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cycle_ms"] = cycle / n / 1000;
    state.counters["objects"] = static_cast<double>(e.editor->model().containers().GO_Scene->childCount() +
                                                    e.editor->model().containers().GO_Cartoon->childCount() +
                                                    e.editor->model().containers().GO_Font->childCount());
}

BENCHMARK(BM_SceneFrameFullScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SceneFrameWithBar)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PressDragRelease)->Unit(benchmark::kMillisecond)->Iterations(60);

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
            } else if (name.rfind("BM_PressDragRelease", 0) == 0) {
                cycle = get("cycle_ms");
                objects = static_cast<int>(get("objects"));
                haveCycle = true;
            }
        }
    }
    double frame = 0, plain = 0, ratio = 0, barFrame = 0, barPlain = 0, cycle = 0;
    int objects = 0;
    bool haveCycle = false;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratio > 0)
        std::printf("full scene (20 avatars, 5 x 100 items), full screen: engine %.2f ms, plain renderer calls %.2f ms: %.2fx "
                    "(goal: at most 1.5x)\n",
                    reporter.frame, reporter.plain, reporter.ratio);
    if (reporter.barFrame > 0)
        std::printf("the same with the bar and a grid: engine %.2f ms, plain renderer calls %.2f ms\n", reporter.barFrame,
                    reporter.barPlain);
    if (reporter.haveCycle)
        std::printf("press, drag and release of the front-most of %d objects: %.3f ms (goal: within one 16.7 ms "
                    "frame)\n",
                    reporter.objects, reporter.cycle);
    benchmark::Shutdown();
    return 0;
}
