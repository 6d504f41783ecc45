// The avatar editor's frame at a phone's 1080 x 1920 pixels in the software renderer (idle,
// with the tutorial open, with the colour window open) beside a comparable frame drawn with
// plain SDL calls (ReferenceFrame). The two are drawn in alternation, frame by frame, so that
// a machine busy with other work slows both alike. Goal: the editor's frame within 1.5 x the
// reference.
#include "ReferenceFrame.h"

#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "common/BenchApp.h"
#include "engine/Engine.h"
#include "main/App.h"
#include "tutorial/ATutorialController.h"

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
    std::function<void(avatar::AvatarController&, engine::Engine&)> prepare;
};

/// The tutorial the first visit opens by itself, closed as its close button does.
void closeTutorial(engine::Engine& e) {
    engine::Node* window = e.screens().activeScreen()->root().find("GO_WindowTutorial");
    auto* tutorial = window ? window->get<tutorial::ATutorialController>() : nullptr;
    if (!tutorial) {
        std::fprintf(stderr, "the avatar editor has no tutorial window\n");
        std::exit(1);
    }
    tutorial->onClickClose();
}

void settle(engine::Engine& e) {
    for (int i = 0; i < 60; ++i) e.runFrame(); // one second: every opening tween has ended
}

} // namespace

int main(int argc, char** argv) {
    // An argument picks the cases whose name contains it (for profiling one of them).
    const std::string only = argc > 1 ? argv[1] : "";
    log::setQuiet(true);
    ::bench::ReferenceFrame reference(kWidth, kHeight);
    if (!reference.ok()) {
        std::fprintf(stderr, "the plain SDL reference frame could not be set up\n");
        return 1;
    }

    const Case cases[] = {
        {"idle", [](avatar::AvatarController&, engine::Engine& e) {
             closeTutorial(e);
             settle(e);
         }},
        {"tutorial open", [](avatar::AvatarController&, engine::Engine& e) { settle(e); }},
        {"colour window open", [](avatar::AvatarController& a, engine::Engine& e) {
             closeTutorial(e);
             settle(e);
             a.onClickColor();
             settle(e);
         }},
    };

    std::printf("frame at %d x %d, software renderer, median of %d frames (thread CPU; wall in brackets)\n",
                kWidth, kHeight, kRounds);
    std::printf("%-20s %22s %22s %8s %8s\n", "avatar editor", "editor ms", "plain SDL ms", "ratio", "goal");
    bool allMet = true;
    for (const Case& c : cases) {
        if (!only.empty() && std::string(c.name).find(only) == std::string::npos) continue;
        // Every case starts from a first visit in an empty data folder, whatever ran before.
        auto data = std::filesystem::temp_directory_path() / "bb_frame_bench";
        std::filesystem::remove_all(data);
        auto app = bb::bench::startApp(bb::bench::headlessOptions(data, "05.Avatar", kWidth, kHeight));
        auto& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto* editor = &bb::bench::rootController<avatar::AvatarController>(*app);
        c.prepare(*editor, engine);

        Times mine, plain;
        for (int i = 0; i < kRounds; ++i) {
            timeOnce(plain, [&] { reference.draw(); });
            timeOnce(mine, [&] { engine.runFrame(); });
        }
        double m = Times::median(mine.cpu), p = Times::median(plain.cpu);
        double ratio = p > 0 ? m / p : 0;
        allMet = allMet && ratio <= kGoal;
        std::printf("%-20s %10.2f (%7.2f) %12.2f (%7.2f) %7.2fx %7.1fx %s\n", c.name, m, Times::median(mine.wall), p,
                    Times::median(plain.wall), ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
        app.reset();
        std::filesystem::remove_all(data);
    }
    std::printf("plain SDL frame: a background, 40 sprites of 300 x 300, 300 of 64 x 64, 30 texts (%d draws)\n",
                reference.drawCalls());
    return allMet ? 0 : 2;
}
