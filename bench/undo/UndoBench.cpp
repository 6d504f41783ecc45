// An undo and a redo in the scene editor over the heaviest scene a child can make (20 avatars
// carrying their saved pictures and 100 objects of each of the five item kinds: 520 objects), at
// a phone's 1080 x 1920 in the software renderer, as the child waits for them: Ctrl+Z or Ctrl+Y
// goes in through the platform, the editor takes it in its frame, rebuilds the scene from the
// step's document, and the timing ends when that frame is drawn. Beside each step, in turn, an
// ordinary frame of the same scene: the step's own cost is what it takes beyond that frame.
// The steps take back and give again the last letter placed, the smallest change, since every
// step rebuilds the whole scene whatever it changed.
//
// Each process fills a fresh data folder and measures 20 rounds (idle, undo, idle, redo); five
// such processes run one after the other and the medians of their medians are shown, with the
// first undo of each process (nothing made before it) apart. Goal: a step's own work within one
// 16.7 ms frame on the interface thread.
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "composition/SceneModel.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "scene/SceneController.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace bb;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 20;
constexpr int kProcesses = 5;
constexpr double kFrameMs = 16.7;

double msOf(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::size_t objectCount(scene::SceneController& editor) { return editor.model().document().objects().size(); }

/// One process: fills the scene and prints, on one line, the medians of the idle frame, the undo
/// frame, the redo frame, the undo and redo handlers alone, the first undo, and whether every
/// step showed what it should (1) or not (0).
int child() {
    log::setQuiet(true);
    const auto data = std::filesystem::temp_directory_path() / ("bb_undo_bench_" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    int status = 0;
    {
        auto app = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        engine::Engine& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto& editor = bench::rootController<scene::SceneController>(*app);
        // A first visit opens the tutorial over the scene; the child closes it first.
        if (engine::Node* window = engine.screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::TutorialController>()) tutorial->onClickClose();
        for (int i = 0; i < 60; ++i) engine.runFrame();
        bench::fillHeavyScene(engine, editor, true);
        const std::size_t full = objectCount(editor);

        auto key = [&](const char* chord) {
            platform::InputFrame f;
            f.shortcuts.push_back(chord);
            app->platform().inject(f);
            engine.runFrame();
        };
        std::vector<double> idle, undo, redo, undoHandler, redoHandler;
        double first = 0;
        bool right = full == 520;
        for (int r = 0; r < kRounds; ++r) {
            auto t = Clock::now();
            engine.runFrame();
            idle.push_back(msOf(t));
            t = Clock::now();
            key("CTRL+Z");
            undo.push_back(msOf(t));
            if (r == 0) first = undo.back();
            right = right && objectCount(editor) == full - 1;
            t = Clock::now();
            engine.runFrame();
            idle.push_back(msOf(t));
            t = Clock::now();
            key("CTRL+Y");
            redo.push_back(msOf(t));
            right = right && objectCount(editor) == full;
            // The handlers alone, called as the keys call them, each followed by its frame.
            t = Clock::now();
            right = editor.undo() && right;
            undoHandler.push_back(msOf(t));
            engine.runFrame();
            t = Clock::now();
            right = editor.redo() && right;
            redoHandler.push_back(msOf(t));
            engine.runFrame();
        }
        std::printf("%.3f %.3f %.3f %.3f %.3f %.3f %d\n", median(idle), median(undo), median(redo), median(undoHandler),
                    median(redoHandler), first, right ? 1 : 0);
    }
    std::filesystem::remove_all(data);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--child") == 0) return child();
    bench::MachineLoad load;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::printf("undo and redo over the heaviest scene (20 avatars with saved pictures, 500 items) at 1080 x 1920,\n"
                "software renderer; %d processes, each the median of %d rounds in turn with an ordinary frame\n",
                kProcesses, kRounds);
    auto figures = bench::medianOfFreshRuns(kProcesses, 7, [&](int) { return self + " --child"; });
    if (!figures) {
        std::fprintf(stderr, "a measuring process failed\n");
        return 1;
    }
    const auto& f = *figures;
    const double idle = f[0], undo = f[1], redo = f[2];
    std::printf("  %-40s %10s %16s\n", "", "frame ms", "beyond idle ms");
    std::printf("  %-40s %10.2f %16s\n", "ordinary frame (the yardstick)", idle, "");
    std::printf("  %-40s %10.2f %+16.2f\n", "Ctrl+Z to its frame drawn", undo, undo - idle);
    std::printf("  %-40s %10.2f %+16.2f\n", "Ctrl+Y to its frame drawn", redo, redo - idle);
    std::printf("  %-40s %10.2f %+16.2f\n", "the first undo of a process", f[5], f[5] - idle);
    std::printf("  %-40s %10.2f\n", "undo handler alone (rebuild)", f[3]);
    std::printf("  %-40s %10.2f\n", "redo handler alone (rebuild)", f[4]);
    const bool right = f[6] > 0.5;
    if (!right) std::printf("  a step did not show the scene it should have\n");
    const double own = std::max({undo - idle, redo - idle, f[5] - idle});
    std::printf("goal: a step's own work within one %.1f ms frame on the interface thread: %.2f ms %s\n", kFrameMs, own,
                own <= kFrameMs && right ? "PASS" : "MISS");
    load.print();
    return 0;
}
