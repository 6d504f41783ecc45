// Saves without a hitch, at a phone's 1080 x 1920 pixels off-screen, read from the frame log
// (`--frame-log`, platform::FrameLog) as a developer reads a hitch:
//
//   scene   the heaviest scene (20 avatars and 100 objects of each item kind) saved as a new
//           scene through the save/load window's real "+" button: the longest frame from the
//           tap until its row shows, beside the median ordinary frame of the same screen just
//           before (the window open over the scene);
//   avatar  a dressed avatar saved through the real buttons (the scene button, then "Save"):
//           the longest frame from the tap until "Avatar Saved." is up, beside the ordinary
//           frame with the question open.
//
// The jobs run as on a device: the frames' delivery point takes only what the workers have
// done (off-screen runs otherwise wait for them, so that scripts repeat exactly). Beside each,
// in the same turns, the save as the app made it before, all in the frame that took the tap:
// the scene drawn a second time alone, its thumbnail encoded by libspng, the record encoded
// and written; the avatar composed, drawn over black and over white, its transparency
// recovered, encoded by libspng and written. Each case is a fresh process, the cases in turn.
// Goal: no frame of a save longer than twice the ordinary frame. One case alone, each frame of
// its save on standard error: BB_SAVE_BENCH_FRAMES=1 save_bench --scene now (or before,
// --avatar now, --avatar before).
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "common/OldPng.h"

#include "avatar/AvatarCapture.h"
#include "avatar/AvatarController.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "composition/SaveLoadOwner.h"
#include "composition/SceneCodec.h"
#include "core/records/RecordStore.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "platform/FrameLog.h"
#include "scene/SceneController.h"
#include "storage/SSaveLoadController.h"
#include "storage/Thumbnail.h"
#include "tutorial/ATutorialController.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bb;
namespace fs = std::filesystem;

namespace {

struct FrameTimes {
    std::vector<std::pair<std::uint64_t, double>> frames; // number, update + draw + present ms
};

FrameTimes readLog(const fs::path& file) {
    FrameTimes out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        std::uint64_t number = 0;
        double update = 0, draw = 0, present = 0;
        s >> word >> number >> word >> update >> word >> draw >> word >> present;
        if (s) out.frames.push_back({number, update + draw + present});
    }
    return out;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The figures of one run: the ordinary frame (median), the longest frame of the save, and the
/// frames from the tap until the save was shown.
struct Figures {
    double ordinary = 0, longest = 0;
    int frames = 0;
};

Figures figuresOf(const fs::path& log, std::uint64_t firstSaveFrame, std::uint64_t lastSaveFrame) {
    Figures f;
    std::vector<double> ordinary;
    for (auto [number, ms] : readLog(log).frames) {
        if (number < firstSaveFrame) ordinary.push_back(ms);
        else if (number <= lastSaveFrame) {
            f.longest = std::max(f.longest, ms);
            if (std::getenv("BB_SAVE_BENCH_FRAMES")) std::fprintf(stderr, "frame %llu %.2f\n", static_cast<unsigned long long>(number), ms);
        }
    }
    f.ordinary = median(ordinary);
    f.frames = static_cast<int>(lastSaveFrame - firstSaveFrame + 1);
    return f;
}

constexpr int kOrdinaryFrames = 30;
constexpr int kMaxFrames = 600;

/// The heavy scene with the save/load window open; then the save, the new way or the old.
int sceneChild(bool before) {
    const fs::path data = fs::temp_directory_path() / ("bb_save_bench_scene_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path log = data.string() + ".frames";
    Figures f;
    bool shown = false;
    {
        auto app = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        engine::Engine& engine = app->engine();
        engine::ScriptDriver driver(engine);
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto& editor = bench::rootController<scene::SceneController>(*app);
        if (engine::Node* window = engine.screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::TutorialController>()) tutorial->onClickClose();
        driver.frames(60);
        bench::fillHeavyScene(engine, editor);
        editor.onClickSaveLoad();
        driver.frames(60);
        auto* window = engine.screens().activeScreen()->find("GO_SaveLoad")->get<storage::SSaveLoadController>();
        engine.jobs().setOffScreen(false);
        engine.setFrameLog(platform::FrameLog::open(log));
        driver.frames(kOrdinaryFrames);
        const std::uint64_t first = engine.time().frameCount + 1;
        if (before) {
            // The old save, whole, at the end of the frame that took the tap, as it ran then.
            auto& owner = static_cast<composition::SaveLoadOwner&>(editor);
            struct Old {
                engine::Engine* engine;
                composition::SaveLoadOwner* owner;
                fs::path data;
            } old{&engine, &owner, data};
            engine.routines().start([](Old o) -> engine::Routine {
                co_await engine::endOfFrame();
                const Picture screen = o.engine->renderNode(o.owner->sceneCanvas(), Color{0, 0, 0, 1});
                const Picture thumb = storage::resampleAndCrop(screen, storage::kThumbnailSide, storage::kThumbnailSide);
                const auto png = bench::encodeWithSpng(thumb, false);
                SSaveData record = composition::toRecord(o.owner->sceneToSave().document());
                record.SSceneImage = base64::encode(png);
                (void)RecordStore<SSaveData>(o.data).write(0, record);
            }(old));
            driver.frames(1);
            shown = RecordStore<SSaveData>(data).has(0);
        } else {
            if (!driver.tap("OnClickSceneAdd")) return 1;
            for (int i = 0; i < kMaxFrames && window->saving(); ++i) driver.frames(1);
            shown = window->sceneCount() == 1 && RecordStore<SSaveData>(data).has(0);
        }
        const std::uint64_t last = engine.time().frameCount;
        driver.frames(5);
        engine.setFrameLog(nullptr);
        f = figuresOf(log, first, last);
    }
    fs::remove_all(data);
    fs::remove(log);
    if (!shown) return 1;
    std::printf("%f %f %d\n", f.ordinary, f.longest, f.frames);
    return 0;
}

/// A dressed avatar, the save question open; then the save, the new way or the old.
int avatarChild(bool before) {
    const fs::path data = fs::temp_directory_path() / ("bb_save_bench_avatar_" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path log = data.string() + ".frames";
    Figures f;
    bool shown = false;
    {
        auto app = bench::startApp(bench::headlessOptions(data, "05.Avatar"));
        engine::Engine& engine = app->engine();
        engine::ScriptDriver driver(engine);
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto& editor = bench::rootController<avatar::AvatarController>(*app);
        if (engine::Node* window = engine.screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::ATutorialController>()) tutorial->onClickClose();
        driver.frames(60);
        // A face, a hair, a pose and glasses: most of the figure's layers drawn.
        for (auto [tab, item] : {std::pair{3, 2}, {5, 4}, {9, 1}, {12, 3}, {0, 3}}) {
            editor.onClickCategory(tab);
            editor.onClickItem(item);
        }
        driver.frames(30);
        if (!driver.tap("OnClickScene")) return 1;
        driver.advance(0.5);
        engine.jobs().setOffScreen(false);
        engine.setFrameLog(platform::FrameLog::open(log));
        driver.frames(kOrdinaryFrames);
        const std::uint64_t first = engine.time().frameCount + 1;
        if (before) {
            struct Old {
                engine::Engine* engine;
                avatar::AvatarController* editor;
                fs::path data;
            } old{&engine, &editor, data};
            engine.routines().start([](Old o) -> engine::Routine {
                co_await engine::endOfFrame();
                engine::Node& figure = o.editor->assembly().root();
                ASaveData record;
                o.editor->assembly().writeTo(record);
                auto bounds = o.engine->drawnBounds(figure);
                if (!bounds) co_return;
                auto composed = o.engine->composeSubtree(figure, *bounds);
                if (!composed) co_return;
                const Picture black = o.engine->renderOver(*composed, Color{0, 0, 0, 1});
                const Picture white = o.engine->renderOver(*composed, Color{1, 1, 1, 1});
                const Picture picture = avatar::cropToVisible(avatar::recoverTransparency(black, white)).picture;
                record.SAvatarImage = base64::encode(bench::encodeWithSpng(picture, true, 4, false));
                (void)RecordStore<ASaveData>(o.data).write(0, record);
            }(old));
            driver.frames(1);
            shown = RecordStore<ASaveData>(data).has(0);
        } else {
            if (!driver.tap("OnClickSaveAvatar(1)")) return 1;
            for (int i = 0; i < kMaxFrames && editor.saving(); ++i) driver.frames(1);
            shown = driver.expectText("Txt_Info", "Avatar Saved.").ok() && RecordStore<ASaveData>(data).has(0);
        }
        const std::uint64_t last = engine.time().frameCount;
        driver.frames(5);
        engine.setFrameLog(nullptr);
        f = figuresOf(log, first, last);
    }
    fs::remove_all(data);
    fs::remove(log);
    if (!shown) return 1;
    std::printf("%f %f %d\n", f.ordinary, f.longest, f.frames);
    return 0;
}

constexpr int kRounds = 5;
constexpr double kGoal = 2.0;

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    if (argc == 3 && std::string(argv[1]) == "--scene") return sceneChild(std::string(argv[2]) == "before");
    if (argc == 3 && std::string(argv[1]) == "--avatar") return avatarChild(std::string(argv[2]) == "before");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::MachineLoad load;
    const std::string self = "'" + fs::canonical("/proc/self/exe").string() + "'";
    auto m = bench::medianOfAlternatingRuns(kRounds, {
                                                         {[&](int) { return self + " --scene now"; }, 3},
                                                         {[&](int) { return self + " --scene before"; }, 3},
                                                         {[&](int) { return self + " --avatar now"; }, 3},
                                                         {[&](int) { return self + " --avatar before"; }, 3},
                                                     });
    if (!m) {
        std::fprintf(stderr, "a run failed (or its save did not show)\n");
        return 1;
    }
    std::printf("saves at 1080 x 1920 off-screen, the jobs as on a device, from the frame log; median of %d fresh "
                "processes per case, in turn (ms)\n",
                kRounds);
    std::printf("  %-44s %10s %14s %8s %8s\n", "", "ordinary", "longest frame", "ratio", "frames");
    bool pass = true;
    auto row = [&](const char* what, const std::vector<double>& v, bool goal) {
        const double ratio = v[0] > 0 ? v[1] / v[0] : 0;
        std::printf("  %-44s %10.2f %14.2f %7.2fx %8.0f", what, v[0], v[1], ratio, v[2]);
        if (goal) {
            std::printf("   goal <= %.0fx %s", kGoal, ratio <= kGoal ? "PASS" : "MISS");
            pass = pass && ratio <= kGoal;
        }
        std::printf("\n");
    };
    row("heaviest scene saved, the window's + button", (*m)[0], true);
    row("  before: all in the tap's frame", (*m)[1], false);
    row("avatar saved, the question's Save", (*m)[2], true);
    row("  before: all in the tap's frame", (*m)[3], false);
    std::printf("(frames: from the tap's first frame until the row or \"Avatar Saved.\" shows; before, the one frame)\n");
    std::printf("%s\n", pass ? "PASS" : "MISS");
    load.print();
    return 0;
}
