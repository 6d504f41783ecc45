// The avatar editor at a phone's 1080 x 1920 pixels, off-screen. Wearing a part and re-colouring
// are timed from the tap to the frame after the one that shows it (where the part's baked copy
// is made), so they include loading and baking; the idle frame is beside them. The save is timed
// whole (capture, PNG, Base64, record, write; goal under 50 ms) and step by step. Every case
// starts from the same figure, whatever the one before left.
#include "avatar/AvatarCapture.h"
#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "main/App.h"
#include "tutorial/ATutorialController.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace bb;

namespace {

struct Editor {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_avatar_bench";
    std::unique_ptr<App> app;
    avatar::AvatarController* editor = nullptr;

    Editor() {
        log::setQuiet(true);
        std::filesystem::remove_all(data);
        AppOptions o;
        o.platform.headless = true;
        o.platform.width = 1080;
        o.platform.height = 1920;
        o.platform.dataDir = data;
        o.firstScreen = "05.Avatar";
        app = std::make_unique<App>(o);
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
    SaveReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.found)
        std::printf("avatar save (capture, PNG, Base64, record, write): %.1f ms CPU, %.1f ms wall (goal: under 50 ms) %s\n",
                    reporter.cpuMs, reporter.wallMs, reporter.cpuMs < 50 ? "met" : "NOT MET");
    benchmark::Shutdown();
    return 0;
}
