// The draft of the heaviest scene (20 avatars and 100 objects of each item kind) as the scene
// editor keeps it, off-screen at a phone's 1080 x 1920 in the software renderer.
//
// Each round makes a change through the editor's own path (a side-menu button: the step is
// noted, the draft falls due), runs frames until the draft is written, and times:
// - the interface thread's share in the frame it costs most (the picture's pixels are read from
//   the frames just drawn in strips, one a frame; the last frame also copies the document and
//   hands the job over); goal below 1 ms; and its sum over those frames;
// - the frame that hands the job over, its wall time beside an idle frame of the same scene;
// - the whole write on its worker (the record, the picture scaled and encoded, the file written
//   and renamed);
// - as the yardstick, the same draft written whole on the interface thread, as an editor that
//   saved its draft in place would make the child wait.
#include "base/Files.h"
#include "base/Log.h"
#include "base/Png.h"
#include "common/BenchApp.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "composition/SceneCodec.h"
#include "core/records/Draft.h"
#include "drafts/DraftKeeper.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "scene/SceneController.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace bb;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ninetieth(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() * 9 / 10];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    bench::MachineLoad load;
    log::setQuiet(true);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_drafts_bench";
    std::filesystem::remove_all(data);
    {
        auto app = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        engine::Engine& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto& editor = bench::rootController<scene::SceneController>(*app);
        if (engine::Node* window = engine.screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::TutorialController>()) tutorial->onClickClose();
        for (int i = 0; i < 60; ++i) engine.runFrame();
        bench::fillHeavyScene(engine, editor);
        const drafts::DraftKeeper& keeper = editor.draft();
        // The filling's own draft lands first.
        for (int i = 0; i < 600 && (keeper.waiting() || !keeper.inFlight().empty()); ++i) engine.runFrame();

        std::vector<double> interfaceTotalMs, interfaceMs, workerMs, writeFrameMs, idleFrameMs, inPlaceMs, copyMs, readMs;
        std::size_t draftBytes = 0;
        for (int r = 0; r < rounds; ++r) {
            auto t0 = Clock::now();
            engine.runFrame();
            idleFrameMs.push_back(msSince(t0));

            editor.onClickMirror();
            const int before = keeper.written();
            for (int i = 0; i < 600; ++i) {
                t0 = Clock::now();
                engine.runFrame();
                const double frame = msSince(t0);
                if (!keeper.inFlight().empty()) {
                    writeFrameMs.push_back(frame);
                    interfaceMs.push_back(keeper.lastInterfaceMs());
                    interfaceTotalMs.push_back(keeper.lastInterfaceTotalMs());
                    break;
                }
            }
            for (int i = 0; i < 600 && keeper.written() == before; ++i) engine.runFrame();
            workerMs.push_back(keeper.lastWorkerMs());

            // The interface thread's two parts alone: the document's copy and the pixels' read.
            t0 = Clock::now();
            {
                const composition::SceneDocument copy = editor.model().document();
                copyMs.push_back(msSince(t0));
            }
            t0 = Clock::now();
            {
                auto& renderer = engine.platform().renderer();
                renderer.setTarget(nullptr);
                const Picture read = renderer.readPixels(drafts::squareAbove(editor.sceneArea()));
                readMs.push_back(msSince(t0));
            }

            // The yardstick: the same draft made and written whole where the frame is drawn.
            t0 = Clock::now();
            Draft draft;
            draft.kind = DraftKind::Scene;
            draft.scene = composition::toRecord(editor.model().document());
            auto& renderer = engine.platform().renderer();
            renderer.setTarget(nullptr);
            const Picture pixels = renderer.readPixels(drafts::squareAbove(editor.sceneArea()));
            if (auto png = png::encode(drafts::shrinkToFit(pixels, kDraftPictureSide))) draft.picture = std::move(*png);
            const std::vector<std::uint8_t> bytes = encodeDraft(draft);
            draftBytes = bytes.size();
            if (!files::writeAtomic(data / "in-place.draft", bytes)) std::fprintf(stderr, "the yardstick could not write\n");
            inPlaceMs.push_back(msSince(t0));
        }

        const double iface = median(interfaceMs);
        std::printf("drafts_bench: the heaviest scene's draft (%zu KiB), %d rounds, medians\n", draftBytes / 1024, rounds);
            const double worst = *std::max_element(interfaceMs.begin(), interfaceMs.end());
        std::printf("  interface thread's share of a draft write, in the frame it costs most\n"
                    "                   median %7.3f ms, 90th percentile %.3f ms, largest %.3f ms   goal < 1 ms: %s\n",
                    iface, ninetieth(interfaceMs), worst, iface < 1.0 ? "PASS" : "MISS");
        std::printf("    over the frames the picture's strips take: %.3f ms\n", median(interfaceTotalMs));
        std::printf("    the parts alone: the document's copy %.3f ms, the whole square's pixels in one read %.3f ms\n",
                    median(copyMs), median(readMs));
        std::printf("  the frame that takes it / an idle frame     %7.2f ms / %.2f ms\n", median(writeFrameMs),
                    median(idleFrameMs));
        std::printf("  the whole write on its worker               %7.2f ms\n", median(workerMs));
        std::printf("  yardstick: the same write on the interface  %7.2f ms\n", median(inPlaceMs));
    }
    std::filesystem::remove_all(data);
    load.print();
    return 0;
}
