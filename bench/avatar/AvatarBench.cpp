// The avatar editor at a phone's 1080 x 1920 pixels, off-screen. Wearing a part and re-colouring
// must fit well inside one frame (16.7 ms); the save is timed step by step and reported.
#include "avatar/AvatarCapture.h"
#include "avatar/AvatarController.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "main/App.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

using namespace bb;

namespace {

struct Editor {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_avatar_bench";
    std::unique_ptr<App> app;
    AvatarController* editor = nullptr;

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
        editor = engine.screens().activeScreen()->root().find("GO_Root")->get<AvatarController>();
        if (!editor) {
            std::fprintf(stderr, "no avatar editor on the screen\n");
            std::exit(1);
        }
    }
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
    a.iCurrentCategory = category;
    const int count = static_cast<int>(a.AD_Data[category].Llist.size());
    int i = 0;
    for (auto _ : state) {
        e.editor->OnClickItem(i);
        i = (i + 1) % count;
    }
    state.SetLabel("category " + std::to_string(category));
}
// Front hair (four layers), a pose (six layers and its colours), a hat (three layers).
BENCHMARK(BM_WearPart)->Arg(5)->Arg(8)->Arg(12)->Unit(benchmark::kMicrosecond);

void BM_Recolour(benchmark::State& state) {
    auto& e = editor();
    e.editor->iColorTab = static_cast<int>(state.range(0));
    int i = 0;
    for (auto _ : state) {
        e.editor->OnClickColorItem(i);
        i = (i + 1) % 10;
    }
}
BENCHMARK(BM_Recolour)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_Frame(benchmark::State& state) {
    auto& engine = editor().app->engine();
    for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

// The save's steps, as the editor runs them at the end of the frame.
void BM_SaveCapture(benchmark::State& state) {
    auto& e = editor();
    Picture picture;
    for (auto _ : state) picture = e.editor->Capture(RectI{0, 0, 1080, 1920});
    state.counters["width"] = picture.width;
    state.counters["height"] = picture.height;
}
BENCHMARK(BM_SaveCapture)->Unit(benchmark::kMillisecond);

void BM_SavePngBase64(benchmark::State& state) {
    auto& e = editor();
    Picture picture = e.editor->Capture(RectI{0, 0, 1080, 1920});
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
    RecordFolder folder(e.data, "Avatar");
    for (auto _ : state) {
        ASaveData record;
        e.editor->assembly().writeTo(record);
        Picture picture = e.editor->Capture(RectI{0, 0, 1080, 1920});
        auto text = avatar::encodeAvatarPicture(picture);
        if (text) record.SAvatarImage = *text;
        auto written = folder.write(0, encode(record));
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
