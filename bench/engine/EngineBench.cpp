// A screen of 20 large sprites and 500 small ones, drawn off-screen two ways in the same run:
// through the engine (a whole frame: input, updates, routines, tweens, the draw walk) and with
// plain renderer calls. The goal is an engine overhead of at most 10 %.
#include "base/Log.h"
#include "common/MachineLoad.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "platform/Platform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace bb;
using namespace bb::engine;

namespace {

constexpr int kLarge = 20;
constexpr int kSmall = 500;

// One set of sprites for both ways of drawing. `textures` and `plain` run in parallel: index i in
// both is the root's child i. `platform` is declared before `engine`, which is built on a
// reference to it, so members being destroyed in reverse order takes the engine down first.
struct Scene {
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<Engine> engine;
    std::vector<std::shared_ptr<platform::Texture>> textures; // per sprite
    std::vector<platform::DrawParams> plain;                  // the same sprites, for plain calls

    Scene() {
        log::setQuiet(true);
        platform::PlatformOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        o.dataDir = std::filesystem::temp_directory_path() / "bb_engine_bench";
        std::string error;
        platform = platform::createSdlPlatform(o, error);
        if (!platform) {
            std::fprintf(stderr, "no off-screen platform: %s\n", error.c_str());
            std::exit(1);
        }
        engine = std::make_unique<Engine>(*platform, o.dataDir / "assets");
        auto& assets = engine->assets();
        assets.registerPicture("Bench/Large", solid(512, 512, 200));
        assets.registerPicture("Bench/Small", solid(64, 64, 90));
        unsigned seed = 12345;
        // Yields lo up to hi - 1, and the fixed seed gives the same layout in every run. The first
        // step turns 12345 into 3554416254; shifted by 8 that is 13884438, modulo 1000 it is 438,
        // so the first x is -500 + 438 = -62. The shift drops the lowest bits, which repeat
        // soonest in such a generator.
        auto rnd = [&seed](int lo, int hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo));
        };
        // Captures the constructor's locals by reference, the seed among them, so the screen has
        // to be loaded before the constructor returns.
        engine->screens().registerScreen("Bench", [&](Screen& s) {
            for (int i = 0; i < kLarge + kSmall; ++i) {
                bool large = i < kLarge;
                Node& n = s.root().createChild((large ? "Large" : "Small") + std::to_string(i));
                float side = large ? 420.0f : 56.0f;
                n.setSize({side, side});
                // The braces evaluate x before y, which keeps the sequence of draws from the
                // generator fixed.
                n.setPosition(Vec2{static_cast<float>(rnd(-500, 500)), static_cast<float>(rnd(-900, 900))});
                auto& img = n.add<Image>(large ? "Bench/Large" : "Bench/Small");
                img.setColor({1, 1, 1, large ? 1.0f : 0.8f});
            }
        });
        engine->screens().loadNow("Bench");
        engine->runFrame();
        // The plain path: the same textures, rectangles and tints, computed once.
        CanvasMapping map = engine->mapping();
        Node& root = engine->screens().activeScreen()->root();
        for (std::size_t i = 0; i < root.childCount(); ++i) {
            Node& n = root.child(i);
            auto* img = n.get<Image>();
            // Holding the shared pointer keeps the texture alive for the plain calls.
            textures.push_back(img->texture());
            platform::DrawParams p;
            // Worked out once, so the nodes must stay still afterwards for both ways to draw the
            // same picture.
            p.dst = map.toWindow(n.worldRect());
            p.tint = img->color();
            plain.push_back(p);
        }
    }

    // Opaque, but not one colour: red is constant while green grows with x and blue with y. At w =
    // 64 the last column's green is 63 * 255 / 64 = 251.
    static Picture solid(int w, int h, int shade) {
        Picture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                auto* px = p.pixel(x, y);
                px[0] = static_cast<std::uint8_t>(shade);
                px[1] = static_cast<std::uint8_t>((x * 255) / w);
                px[2] = static_cast<std::uint8_t>((y * 255) / h);
                px[3] = 255;
            }
        return p;
    }
};

// Built on the first call and shared by the benchmarks, each of which calls it before its timed
// loop, so the set-up is not measured.
Scene& scene() {
    static Scene s;
    return s;
}

void plainFrame(Scene& s) {
    auto& r = s.platform->renderer();
    r.setTarget(nullptr);
    r.clear(Color::black());
    for (std::size_t i = 0; i < s.plain.size(); ++i) r.draw(*s.textures[i], s.plain[i]);
    r.present();
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) s.engine->runFrame();
    // The count from the last frame alone, to hold against the sprite count that the plain
    // benchmark reports.
    state.counters["draws"] = s.engine->lastDrawCalls();
}

void BM_PlainRendererCalls(benchmark::State& state) {
    Scene& s = scene();
    auto& r = s.platform->renderer();
    (void)r;
    for (auto _ : state) plainFrame(s);
    state.counters["draws"] = static_cast<double>(s.plain.size());
}

// Both ways in alternation, so that a machine busy with other work slows both alike.
void BM_EngineVersusPlain(benchmark::State& state) {
    Scene& s = scene();
    using Clock = std::chrono::steady_clock;
    double plain = 0, eng = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        plainFrame(s);
        // Ends the plain span and starts the engine's, so nothing falls between the two.
        auto t1 = Clock::now();
        s.engine->runFrame();
        auto t2 = Clock::now();
        plain += std::chrono::duration<double, std::micro>(t1 - t0).count();
        eng += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["plain_us"] = plain / n;
    state.counters["engine_us"] = eng / n;
    // With 2000 us plain and 2150 us for the engine this is 7.5; a negative figure means the
    // engine was faster.
    state.counters["overhead_pct"] = plain > 0 ? (eng / plain - 1) * 100 : 0;
}
// The minimum time becomes part of the reported name, which OverheadReporter compares in full:
// change one and the other must follow.
BENCHMARK(BM_EngineVersusPlain)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PlainRendererCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then the engine's overhead over the plain calls.
class OverheadReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // Skips the aggregate rows (mean, median and so on) that repetitions add, and the
            // other benchmarks.
            if (r.run_type != Run::RT_Iteration || r.benchmark_name() != "BM_EngineVersusPlain/min_time:2.000") continue;
            if (auto it = r.counters.find("overhead_pct"); it != r.counters.end()) overhead = it->second.value;
            found = true;
        }
    }
    // Stays false when a filter leaves the comparison out, and main then prints no overhead line.
    bool found = false;
    double overhead = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bb::bench::MachineLoad load;
    OverheadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.found)
        std::printf("engine overhead over plain renderer calls: %+.1f %% (goal: at most +10 %%)\n", reporter.overhead);
    load.print();
    benchmark::Shutdown();
    return 0;
}
