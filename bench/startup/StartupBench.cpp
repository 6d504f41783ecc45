// Start-up as a child waits for it, at 1080 x 1920, from a fresh data folder, every figure counted
// from the moment the process is started (loading the program and its libraries included):
//   first frame, the app's own binary in its window: the window, its renderer and the audio
//                 device set up as a start from the desktop does (SDL's dummy video driver where
//                 the machine has no display), the intro loaded and its first frame presented;
//                 read off the frame log (--frame-log into a pipe), whose first line the app
//                 writes as that frame ends;
//   first frame, the app's own binary off-screen (--headless, the software renderer on a
//                 surface and SDL's dummy audio), the same way;
//   menu          off-screen in a benchmark process: the intro played to its end (on the fixed
//                 1/60 s step, so this is the work of the intro's 31 frames, not their 2.6 s of
//                 playing time) and the menu shown;
//   avatar        then through the loading screen into the avatar editor, first frames drawn;
//   peak memory   that run's peak resident size (VmHWM) up to the avatar editor.
// Two variants side by side, every case a fresh process, all cases in turn for five rounds
// (median shown):
//   streamed      the shipped intro, decoding a few frames ahead while it plays;
//   whole         the same intro decoded with its screen before the first frame, as it was
//                 (an asset tree identical but for that one flag in the intro's layout).
// Goals: first frame in the window <= 300 ms and peak memory <= 200 MB for the streamed intro.
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/MachineLoad.h"
#include "common/ProcessFigures.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/FrameAnimation.h"
#include "engine/Image.h"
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

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

/// CLOCK_MONOTONIC in milliseconds: one clock for every process, so a child can count from the
/// moment its parent started it.
double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string startStamp() {
    char s[64];
    std::snprintf(s, sizeof s, "%.6f", monotonicMs());
    return s;
}

/// True when a display server is there for a window; otherwise SDL's dummy video driver stands in.
bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

bool runUntil(bb::engine::Engine& e, const std::string& screen, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        e.runFrame();
        auto* s = e.screens().activeScreen();
        if (s && s->name() == screen) return true;
    }
    return false;
}

/// True once the intro's animation shows a picture: the first frame with the intro on it.
bool introShown(bb::engine::Engine& e) {
    bool shown = false;
    if (auto* screen = e.screens().activeScreen())
        screen->root().visit([&](bb::engine::Node& n) {
            auto* image = n.get<bb::engine::Image>();
            if (n.get<bb::engine::FrameAnimation>() && n.activeInHierarchy() && image && image->pictureReady()) shown = true;
        });
    return shown;
}

// One run in this process, counted from `started` (CLOCK_MONOTONIC ms, when the parent started
// this process). In the window (SDL's dummy video driver where there is no display) it prints
// "first intro": the first frame presented and the first with the intro's picture on it, the
// window's frames paced by the wall clock as on a desktop. Off-screen it goes on through the
// intro to the menu and the avatar editor and prints "first intro menu avatar peakMB".
int child(bool window, const fs::path& assets, const fs::path& data, double started) {
    bb::log::setQuiet(true);
    if (window && !haveDisplay()) setenv("SDL_VIDEODRIVER", "dummy", 1);
    bb::app::AppOptions o = bb::bench::headlessOptions(data, "01.Intro");
    o.platform.headless = !window;
    o.assets = assets;
    o.language = 0;
    auto app = bb::bench::startApp(o);
    auto& e = app->engine();
    e.runFrame();
    const double first = monotonicMs() - started;
    for (int i = 0; i < 600 && !introShown(e); ++i) e.runFrame();
    if (!introShown(e)) return 1;
    const double intro = monotonicMs() - started;
    if (window) {
        std::printf("%.1f %.1f\n", first, intro);
        return 0;
    }
    if (!runUntil(e, "02.Main", 1200)) return 1;
    const double menu = monotonicMs() - started;
    bb::core::Singleton::instance->handOver().avatar = 0;
    bb::core::Singleton::instance->setDestination(bb::core::Destination::Avatar);
    if (!e.screens().loadNow("03.Loading") || !runUntil(e, "05.Avatar", 1200)) return 1;
    for (int i = 0; i < 3; ++i) e.runFrame();
    const double avatar = monotonicMs() - started;
    std::printf("%.1f %.1f %.1f %.1f %.1f\n", first, intro, menu, avatar, bb::bench::statusKb("VmHWM") / 1024.0);
    return 0;
}

// The app's own binary started in its window or off-screen, timed from its start until the
// first line of its frame log (written as the first frame ends) comes through a pipe; then it is
// ended. Prints the milliseconds.
int firstFrameChild(bool window, const fs::path& assets, const fs::path& data) {
    const fs::path scratch = data.parent_path() / (data.filename().string() + "-run");
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path pipe = scratch / "frames", script = scratch / "script.txt";
    if (mkfifo(pipe.c_str(), 0600) != 0) return 1;
    std::ofstream(script) << "frames 1\n";
    std::vector<std::string> args{BB_APP_BINARY, "--data", data.string(), "--assets", assets.string(), "--language",
                                  "0", "--size", "1080x1920", "--frame-log", pipe.string()};
    if (!window) args.insert(args.end(), {"--headless", "--script", script.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (window && !haveDisplay()) env.emplace_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const double started = monotonicMs();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return 1;
    // Opening the pipe waits for the app to open its end, reading for the first frame's line.
    double first = -1;
    const int fd = ::open(pipe.c_str(), O_RDONLY);
    char c = 0;
    if (fd >= 0 && ::read(fd, &c, 1) == 1) first = monotonicMs() - started;
    ::kill(pid, SIGTERM);
    if (fd >= 0) ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    fs::remove_all(scratch);
    if (first < 0) return 1;
    std::printf("%.1f\n", first);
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
    double binaryWindow = 0, binaryOffscreen = 0;          // the app's binary: first frame presented
    double windowFirst = 0, windowIntro = 0;               // the benchmark process in a window
    double first = 0, intro = 0, menu = 0, avatar = 0, peak = 0; // the benchmark process off-screen
};

constexpr int kRounds = 5;

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--child")
        return child(std::string(argv[2]) == "window", argv[3], argv[4], std::atof(argv[5]));
    if (argc == 5 && std::string(argv[1]) == "--first-frame")
        return firstFrameChild(std::string(argv[2]) == "window", argv[3], argv[4]);
    const fs::path baked = argc > 1 ? fs::path(argv[1]) : fs::path(BB_BENCH_ASSET_DIR);
    const fs::path scratch = fs::temp_directory_path() / ("bb-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    if (!wholeIntroTree(baked, scratch / "whole-assets")) {
        std::fprintf(stderr, "startup_bench: cannot make the comparison asset tree from %s\n", baked.c_str());
        return 1;
    }
    const std::string self = "'" + fs::canonical("/proc/self/exe").string() + "'";
    const fs::path trees[2] = {baked, scratch / "whole-assets"};
    // A fresh data folder for every run.
    int fresh = 0;
    auto data = [&] {
        fs::path d = scratch / ("data" + std::to_string(fresh++));
        fs::remove_all(d);
        return "'" + d.string() + "'";
    };
    std::vector<bb::bench::FreshCase> cases;
    for (const char* mode : {"window", "offscreen"})
        for (const fs::path& tree : trees)
            cases.push_back({[&, mode, tree](int) {
                                 return "exec " + self + " --first-frame " + mode + " '" + tree.string() + "' " + data() +
                                        " 2> /dev/null";
                             },
                             1});
    for (const char* mode : {"window", "offscreen"})
        for (const fs::path& tree : trees)
            cases.push_back({[&, mode, tree](int) {
                                 return "exec " + self + " --child " + mode + " '" + tree.string() + "' " + data() + " " +
                                        startStamp() + " 2> /dev/null";
                             },
                             std::string(mode) == "window" ? 2u : 5u});
    const bb::bench::MachineLoad load;
    auto m = bb::bench::medianOfAlternatingRuns(kRounds, cases);
    if (!m) {
        std::fprintf(stderr, "startup_bench: a run failed\n");
        return 1;
    }
    const auto& v = *m;
    auto figures = [&](std::size_t k) {
        return Figures{v[0 + k][0], v[2 + k][0], v[4 + k][0], v[4 + k][1],
                       v[6 + k][0], v[6 + k][1], v[6 + k][2], v[6 + k][3], v[6 + k][4]};
    };
    const Figures streamed = figures(0), whole = figures(1);
    const char* window = haveDisplay() ? "window" : "window (dummy video)";
    std::printf("Start-up at 1080 x 1920 from a fresh data folder, every figure from the process's start; median of %d "
                "rounds, each case a fresh process, the cases in turn\n",
                kRounds);
    std::printf("  %-66s %12s %12s\n", "", "streamed", "whole");
    auto row = [](const std::string& what, double a, double b, const char* unit, const char* goal = nullptr,
                  bool met = false) {
        std::printf("  %-66s %9.0f %s %9.0f %s", what.c_str(), a, unit, b, unit);
        if (goal) std::printf("   (goal %s) %s", goal, met ? "PASS" : "MISS");
        std::printf("\n");
    };
    row(std::string("the app's binary in its ") + window + ": first frame presented", streamed.binaryWindow,
        whole.binaryWindow, "ms");
    row("the app's binary off-screen (--headless): first frame presented", streamed.binaryOffscreen,
        whole.binaryOffscreen, "ms");
    row(std::string("in a ") + window + ": first frame presented", streamed.windowFirst, whole.windowFirst, "ms");
    row(std::string("in a ") + window + ": first frame with the intro on it", streamed.windowIntro, whole.windowIntro,
        "ms", "<= 300 ms", streamed.windowIntro <= 300);
    row("off-screen: first frame presented", streamed.first, whole.first, "ms");
    row("off-screen: first frame with the intro on it", streamed.intro, whole.intro, "ms");
    row("off-screen: menu shown (intro's work done)", streamed.menu, whole.menu, "ms");
    row("off-screen: avatar editor shown", streamed.avatar, whole.avatar, "ms");
    row("off-screen: peak memory to the avatar editor", streamed.peak, whole.peak, "MB", "<= 200 MB",
        streamed.peak <= 200);
    std::printf("  (\"in a\" and \"off-screen\": the benchmark's own process, which starts the app as main does)\n");
    if (!haveDisplay())
        std::printf("  (no display here: the window is SDL's dummy one, so its set-up and presents cost less than on a "
                    "desktop; run under a display for that figure)\n");
    load.print();
    fs::remove_all(scratch);
    return 0;
}
