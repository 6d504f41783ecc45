// Start-up as a child waits for it, off-screen at 1080 x 1920, from a fresh data folder:
//   first frame   the app built, the intro screen loaded and its first frame drawn;
//   menu          the intro played to its end (on the fixed 1/60 s step, so this is the work
//                 of the intro's 31 frames, not their 2.6 s of playing time) and the menu shown;
//   avatar        through the loading screen into the avatar editor, first frames drawn;
//   peak memory   the run's peak resident size (VmHWM) up to the avatar editor.
// Two variants side by side, each a fresh child process run three times (median shown):
//   streamed      the shipped intro, decoding a few frames ahead while it plays;
//   whole         the same intro decoded with its screen before the first frame, as it was
//                 (an asset tree identical but for that one flag in the intro's layout).
// Goals: first frame <= 300 ms and peak memory <= 200 MB for the streamed intro.
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/ProcessFigures.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "main/App.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

bool runUntil(bb::engine::Engine& e, const std::string& screen, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        e.runFrame();
        auto* s = e.screens().activeScreen();
        if (s && s->name() == screen) return true;
    }
    return false;
}

// One run in this process; prints "first menu avatar peakMB".
int child(const fs::path& assets, const fs::path& data) {
    const auto t0 = Clock::now();
    bb::AppOptions o = bb::bench::headlessOptions(data, "01.Intro");
    o.assets = assets;
    o.language = 0;
    auto started = bb::bench::startApp(o);
    bb::App& app = *started;
    auto& e = app.engine();
    e.runFrame();
    const double first = msSince(t0);
    if (!runUntil(e, "02.Main", 1200)) return 1;
    const double menu = msSince(t0);
    bb::core::Singleton::instance->handOver().avatar = 0;
    bb::core::Singleton::instance->setDestination(bb::core::Destination::Avatar);
    if (!e.screens().loadNow("03.Loading") || !runUntil(e, "05.Avatar", 1200)) return 1;
    for (int i = 0; i < 3; ++i) e.runFrame();
    const double avatar = msSince(t0);
    std::printf("%.1f %.1f %.1f %.1f\n", first, menu, avatar, bb::bench::statusKb("VmHWM") / 1024.0);
    return 0;
}

// The baked tree again, folders made and files linked one by one (so every asset keeps its
// name), with the intro decoded whole with its screen.
bool wholeIntroTree(const fs::path& baked, const fs::path& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    for (const auto& entry : fs::recursive_directory_iterator(baked)) {
        const fs::path rel = fs::relative(entry.path(), baked);
        if (entry.is_directory()) fs::create_directories(out / rel, ec);
        else if (rel != fs::path("Screens") / "01.Intro.json") fs::create_symlink(entry.path(), out / rel, ec);
        if (ec) return false;
    }
    std::ifstream in(baked / "Screens" / "01.Intro.json");
    nlohmann::json intro = nlohmann::json::parse(in, nullptr, false);
    if (intro.is_discarded()) return false;
    bool found = false;
    std::vector<nlohmann::json*> todo{&intro};
    while (!todo.empty()) {
        nlohmann::json* j = todo.back();
        todo.pop_back();
        if (j->is_object() && j->contains("animation")) {
            (*j)["animation"]["stream"] = false;
            found = true;
        }
        if (j->is_object() || j->is_array())
            for (auto& v : *j) todo.push_back(&v);
    }
    std::ofstream(out / "Screens" / "01.Intro.json") << intro.dump(1);
    return found;
}

struct Figures {
    double first = 0, menu = 0, avatar = 0, peak = 0;
};

bool measure(const std::string& self, const fs::path& assets, const fs::path& scratch, Figures& median) {
    auto m = bb::bench::medianOfFreshRuns(3, 4, [&](int r) {
        fs::path data = scratch / ("data" + std::to_string(r));
        fs::remove_all(data);
        return "'" + self + "' --child '" + assets.string() + "' '" + data.string() + "'";
    });
    if (!m) return false;
    median = {(*m)[0], (*m)[1], (*m)[2], (*m)[3]};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return child(argv[2], argv[3]);
    const fs::path baked = argc > 1 ? fs::path(argv[1]) : fs::path(BB_BENCH_ASSET_DIR);
    const fs::path scratch = fs::temp_directory_path() / ("bb-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    if (!wholeIntroTree(baked, scratch / "whole-assets")) {
        std::fprintf(stderr, "startup_bench: cannot make the comparison asset tree from %s\n", baked.c_str());
        return 1;
    }
    Figures streamed, whole;
    const std::string self = fs::canonical("/proc/self/exe").string();
    if (!measure(self, baked, scratch, streamed) || !measure(self, scratch / "whole-assets", scratch, whole)) {
        std::fprintf(stderr, "startup_bench: a run failed\n");
        return 1;
    }
    std::printf("Start-up off-screen at 1080 x 1920, median of 3 fresh processes each\n");
    std::printf("  %-34s %12s %12s\n", "", "streamed", "whole");
    std::printf("  %-34s %9.0f ms %9.0f ms   (goal <= 300 ms)\n", "first frame", streamed.first, whole.first);
    std::printf("  %-34s %9.0f ms %9.0f ms\n", "menu shown (intro's work done)", streamed.menu, whole.menu);
    std::printf("  %-34s %9.0f ms %9.0f ms\n", "avatar editor shown", streamed.avatar, whole.avatar);
    std::printf("  %-34s %9.0f MB %9.0f MB   (goal <= 200 MB)\n", "peak memory to the avatar editor", streamed.peak,
                whole.peak);
    fs::remove_all(scratch);
    return 0;
}
