// A hundred instantiations of one of the app's real templates (the scene's avatar object) on a
// real screen, as the scene editor makes them: from the screen's parsed templates (one file
// read for all hundred), beside reading and parsing the file again for each one. Every timed
// batch starts on a freshly loaded screen, so the first instantiation pays for its read.
#include "base/Log.h"
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "engine/Engine.h"
#include "engine/Layout.h"
#include "main/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

using namespace bb;

namespace {

constexpr const char* kTemplate = "Prefab/Image_Avatar";
constexpr const char* kScreen = "02.Main";
constexpr int kInstances = 100;
constexpr int kBatches = 30;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main() {
    log::setQuiet(true);
    const bb::bench::MachineLoad load;
    auto data = std::filesystem::temp_directory_path() / "bb_template_bench";
    std::filesystem::remove_all(data);
    auto started = bench::startApp(bench::headlessOptions(data, kScreen));
    app::App& app = *started;
    auto& engine = app.engine();
    auto& screens = engine.screens();

    std::vector<double> cached, reread;
    int reads = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        // The app's way: the screen's template cache, fresh with the screen.
        if (!screens.loadNow(kScreen)) return 1;
        engine::Node& parentA = screens.activeScreen()->root().createChild("Holder");
        double t0 = nowMs();
        for (int i = 0; i < kInstances; ++i) screens.instantiate(kTemplate, parentA);
        cached.push_back(nowMs() - t0);
        reads = screens.templates() ? screens.templates()->fileReads() : -1;

        // Reading and parsing the file for every instance, then building and binding the same way.
        if (!screens.loadNow(kScreen)) return 1;
        engine::Screen& screen = *screens.activeScreen();
        engine::Node& parentB = screen.root().createChild("Holder");
        t0 = nowMs();
        for (int i = 0; i < kInstances; ++i) {
            auto j = engine::layout::readTemplate(engine.assets(), kTemplate);
            if (!j) {
                std::fprintf(stderr, "%s\n", j.error().message.c_str());
                return 1;
            }
            engine::Node& node = parentB.addChildQuiet(engine::layout::build(*j, kTemplate, &engine.assets()));
            screen.startControllers(node, screen.bindControllers(node));
        }
        reread.push_back(nowMs() - t0);
    }
    const double a = median(cached), b = median(reread);
    std::printf("%d instantiations of %s on screen %s, median of %d batches\n", kInstances, kTemplate, kScreen, kBatches);
    std::printf("  from the screen's parsed templates: %8.3f ms  (%d file read%s)\n", a, reads, reads == 1 ? "" : "s");
    std::printf("  reading and parsing each time:      %8.3f ms  (%d file reads)\n", b, kInstances);
    std::printf("  %.1fx faster; goal: the file read once\n", a > 0 ? b / a : 0);
    load.print();
    std::filesystem::remove_all(data);
    return reads == 1 ? 0 : 2;
}
