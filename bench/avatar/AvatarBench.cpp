// The avatar editor at a phone's 1080 x 1920 pixels, off-screen. Wearing a part and re-colouring
// are timed from the tap to the frame after the one that shows it (where the part's baked copy
// is made), so they include loading and baking; the idle frame is beside them. The save is timed
// step by step and whole (capture, PNG, Base64, record, write), and then as the child waits for
// it: the finger lifted from the question window's "save" button, through the frame that saves
// to the frame that shows "Avatar Saved.", in wall time, in turn with two idle frames of the same
// screen (goal: under 50 ms). Every case starts from the same figure, whatever the one before left.
#include "avatar/AvatarCapture.h"
#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "common/MachineLoad.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"
#include "tutorial/ATutorialController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace bb;

namespace {

struct Editor {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_avatar_bench";
    std::unique_ptr<app::App> app;
    avatar::AvatarController* editor = nullptr;

    Editor() {
        log::setQuiet(true);
        std::filesystem::remove_all(data);
        app::AppOptions o;
        o.platform.headless = true;
        o.platform.width = 1080;
        o.platform.height = 1920;
        o.platform.dataDir = data;
        o.firstScreen = "05.Avatar";
        app = std::make_unique<app::App>(o);
        if (!app->ok() || !app->start()) {
            std::fprintf(stderr, "the editor does not start: %s\n", app->error().c_str());
            std::exit(1);
        }
        auto& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        engine::Node& root = engine.screens().activeScreen()->root();
        editor = root.find("GO_Root")->get<avatar::AvatarController>();
        engine::Node* tutorial = root.find("GO_WindowTutorial");
        if (!editor || !tutorial || !tutorial->get<tutorial::ATutorialController>()) {
            std::fprintf(stderr, "no avatar editor on the screen\n");
            std::exit(1);
        }
        // The first visit opens the tutorial; the cases time the editor itself.
        tutorial->get<tutorial::ATutorialController>()->onClickClose();
        frames(60);
        editor->assembly().writeTo(startingFigure);
    }
    /// Back to the figure the editor started with, settled.
    void reset() {
        editor->assembly().loadFrom(startingFigure);
        if (editor->colourTab() != avatar::ColourSlot::Skin) editor->onClickColorTab(0);
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app->engine().runFrame();
    }
    ASaveData startingFigure;
    ~Editor() {
        app.reset();
        std::filesystem::remove_all(data);
    }
};

Editor& editor() {
    static Editor e;
    return e;
}

void BM_WearPart(benchmark::State& state) {
    auto& e = editor();
    auto& a = e.editor->assembly();
    const int category = static_cast<int>(state.range(0));
    const int count = static_cast<int>(a.entries(static_cast<avatar::Category>(category)).size());
    e.reset();
    e.editor->onClickCategory(category);
    int i = 0;
    for (auto _ : state) {
        e.editor->onClickItem(i);
        e.frames(2);
        i = (i + 1) % count;
    }
    state.SetLabel("category " + std::to_string(category));
}
// Front hair (four layers), a pose (six layers and its colours), a hat (three layers).
BENCHMARK(BM_WearPart)->Arg(5)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_Recolour(benchmark::State& state) {
    auto& e = editor();
    e.reset();
    e.editor->onClickColorTab(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        e.editor->onClickColorItem(i);
        e.frames(2);
        i = (i + 1) % 10;
    }
}
BENCHMARK(BM_Recolour)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    editor().reset();
    auto& engine = editor().app->engine();
    for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The save's steps, as the editor runs them at the end of the frame.
void BM_SaveCapture(benchmark::State& state) {
    auto& e = editor();
    e.reset();
    Picture picture;
    for (auto _ : state) picture = e.editor->capture(RectI{0, 0, 1080, 1920});
    state.counters["width"] = picture.width;
    state.counters["height"] = picture.height;
}
BENCHMARK(BM_SaveCapture)->Unit(benchmark::kMillisecond);

void BM_SavePngBase64(benchmark::State& state) {
    auto& e = editor();
    e.reset();
    Picture picture = e.editor->capture(RectI{0, 0, 1080, 1920});
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = avatar::encodeAvatarPicture(picture);
        size = text ? text->size() : 0;
    }
    state.counters["base64_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SavePngBase64)->Unit(benchmark::kMillisecond);

void BM_SaveWhole(benchmark::State& state) {
    auto& e = editor();
    e.reset();
    RecordFolder folder(e.data, "Avatar");
    for (auto _ : state) {
        ASaveData record;
        e.editor->assembly().writeTo(record);
        Picture picture = e.editor->capture(RectI{0, 0, 1080, 1920});
        auto text = avatar::encodeAvatarPicture(picture);
        if (text) record.SAvatarImage = *text;
        auto written = folder.write(0, encode(record));
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

/// The save as the child makes it, through the real buttons: the editor opened afresh, its
/// question window opened by the scene button, the finger down on "save"; then timed, from the
/// finger's lift, the frame that saves and the frame that shows the message. Two idle frames of
/// the same screen are timed just before, the finger still down. Prints the figures.
struct SaveWait {
    double waitMs = 0, idleMs = 0;
    int saved = 0, runs = 0;
};

SaveWait saveAsTheChildWaits(Editor& e, int runs) {
    using Clock = std::chrono::steady_clock;
    auto& engine = e.app->engine();
    engine::ScriptDriver driver(engine);
    std::vector<double> waits, idles;
    SaveWait out;
    out.runs = runs;
    for (int r = 0; r < runs; ++r) {
        if (!engine.screens().loadNow("05.Avatar")) std::exit(1);
        driver.frames(60);
        if (!driver.tap("OnClickScene")) std::exit(1);
        driver.advance(0.5);
        if (!driver.press("OnClickSaveAvatar(1)")) std::exit(1);
        auto t = Clock::now();
        driver.frames(2);
        idles.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        t = Clock::now();
        (void)driver.release();
        driver.frames(1);
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        if (driver.expectText("Txt_Info", "Avatar Saved.")) ++out.saved;
    }
    out.waitMs = median(waits);
    out.idleMs = median(idles);
    return out;
}

// The usual table, then the whole save against its goal.
class SaveReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.benchmark_name() == "BM_SaveWhole") {
                wallMs = r.GetAdjustedRealTime();
                cpuMs = r.GetAdjustedCPUTime();
                found = true;
            }
    }
    bool found = false;
    double wallMs = 0, cpuMs = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bench::MachineLoad load;
    SaveReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.found)
        std::printf("avatar save alone (capture, PNG, Base64, record, write): %.1f ms wall, %.1f ms CPU\n",
                    reporter.wallMs, reporter.cpuMs);
    constexpr int kRuns = 15;
    const SaveWait wait = saveAsTheChildWaits(editor(), kRuns);
    std::printf("the child's wait, from lifting the finger off \"save\" to \"Avatar Saved.\" drawn (2 frames), median of "
                "%d: %.1f ms wall; two idle frames of the same screen: %.1f ms; the save's own share: %.1f ms\n",
                kRuns, wait.waitMs, wait.idleMs, wait.waitMs - wait.idleMs);
    const bool met = wait.saved == wait.runs && wait.waitMs < 50;
    std::printf("goal: the child's wait under 50 ms wall: %.1f ms %s%s\n", wait.waitMs, met ? "PASS" : "MISS",
                wait.saved == wait.runs ? "" : " (a save did not show its message)");
    load.print();
    benchmark::Shutdown();
    return 0;
}
