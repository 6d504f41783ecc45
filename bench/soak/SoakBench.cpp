// A long session at a phone's 1080 x 1920 pixels, off-screen, as a child plays it: from the menu
// into the scene maker, the same avatar opened in the avatar editor, a part changed, saved over,
// back to the scene maker and out to the menu; a hundred times (`soak_bench CYCLES` for another
// count). The whole app runs in this process as it does on a phone, driven through its real
// buttons by the script driver, with the fixed 1/60 s clock.
//
// Goal: the resident memory over the last ten cycles at most 5 MB above the first ten (the median
// of each, read as each cycle ends at the menu, since what a screen holds moves by a few MB). Beside
// it, every few cycles, the bytes the heap holds in use (what the app keeps) and what it holds
// without using (what fragmentation costs), so a rise says which of the two it is, and the pixel
// pool's blocks outside the heap (textures and the renderer's buffers: in use, and kept for reuse).
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "common/ProcessFigures.h"

#include "base/Log.h"
#include "engine/ScriptDriver.h"
#include "platform/sdl/PixelPool.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

/// The first visit: the intro, the scene maker's tutorial, a new avatar made and saved, the menu.
constexpr const char* kFirstVisit = R"(screen 01.Intro
wait 3.5
screen 02.Main
tap OnClickPlay
wait 4
screen 04.Scene
tap GO_WindowTutorial/OnClickClose
wait 0.6
tap Btn_AvatarAdd
tap GO_WindowInfo/OnClickAvatarAdd
wait 4
screen 05.Avatar
tap GO_WindowTutorial/OnClickClose
wait 0.6
tap GO_Category0/Item_3
tap OnClickScene
wait 0.4
tap OnClickSaveAvatar(1)
tap GO_ButtonOkay
wait 4
screen 04.Scene
tap OnClickMenu
tap OnClickExit
tap GO_ButtonAccept
wait 4
screen 02.Main
)";

/// One cycle: the saved avatar edited (eyebrows `item`), saved over, and back to the menu.
std::string cycle(int item) {
    std::ostringstream s;
    s << "tap OnClickPlay\nwait 4\nscreen 04.Scene\n"
      << "tap OnClickAvatarEdit(0)\ntap GO_WindowInfo/OnClickAvatarEdit\nwait 4\nscreen 05.Avatar\n"
      << "tap GO_Category0/Item_" << item << "\n"
      << "tap OnClickScene\nwait 0.4\ntap OnClickSaveAvatar(1)\ntap GO_ButtonOkay\nwait 4\nscreen 04.Scene\n"
      << "tap OnClickMenu\ntap OnClickExit\ntap GO_ButtonAccept\nwait 4\nscreen 02.Main\n";
    return s.str();
}

struct Sample {
    double rssMb = 0, inUseMb = 0, freeMb = 0, poolLiveMb = 0, poolKeptMb = 0;
};

Sample sample() {
    const struct mallinfo2 m = mallinfo2();
    const auto pool = platform::sdl::PixelPool::shared().stats();
    return {static_cast<double>(bench::statusKb("VmRSS")) / 1024.0, static_cast<double>(m.uordblks) / 1048576.0,
            static_cast<double>(m.fordblks) / 1048576.0, static_cast<double>(pool.liveBytes) / 1048576.0,
            static_cast<double>(pool.keptBytes) / 1048576.0};
}

/// The median of samples [from, to) of one figure.
double medianOf(const std::vector<Sample>& samples, std::size_t from, std::size_t to, double Sample::*figure) {
    std::vector<double> v;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) v.push_back(samples[i].*figure);
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    log::setQuiet(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path data = fs::temp_directory_path() / ("bb_soak_bench_" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const bench::MachineLoad load;

    auto app = bench::startApp(bench::headlessOptions(data, "01.Intro"));
    engine::ScriptDriver driver(app->engine());
    if (driver.runScriptText(kFirstVisit, std::cerr, "first visit") != 0) return 1;
    std::printf("fixed input: %d cycles of edit avatar, save, menu at 1080 x 1920 off-screen, one process\n", cycles);
    std::printf("%8s %10s %12s %14s %12s %12s %10s\n", "cycle", "RSS MB", "heap used MB", "heap unused MB",
                "pool used MB", "pool kept MB", "s/cycle");

    std::vector<Sample> samples;
    auto t = std::chrono::steady_clock::now();
    for (int c = 1; c <= cycles; ++c) {
        // Eyebrows 2 and 4 in turn, so every save really changes the avatar.
        if (driver.runScriptText(cycle(c % 2 ? 2 : 4), std::cerr, "cycle " + std::to_string(c)) != 0) return 1;
        const Sample s = sample();
        samples.push_back(s);
        if (c == 1 || c % 10 == 0 || c == cycles) {
            const auto now = std::chrono::steady_clock::now();
            const double secs = std::chrono::duration<double>(now - t).count() / (c == 1 ? 1 : 10);
            t = now;
            std::printf("%8d %10.1f %12.1f %14.1f %12.1f %12.1f %10.2f\n", c, s.rssMb, s.inUseMb, s.freeMb,
                        s.poolLiveMb, s.poolKeptMb, secs);
        }
    }
    app.reset();
    fs::remove_all(data);
    // The first and the last tenth of the run (ten cycles of a hundred).
    const std::size_t n = samples.size(), part = std::max<std::size_t>(1, n / 10);
    auto growth = [&](double Sample::*figure) {
        return medianOf(samples, n - part, n, figure) - medianOf(samples, 0, part, figure);
    };
    const double rss = growth(&Sample::rssMb);
    std::printf("\nresident memory, median of cycles 1-%zu: %.1f MB, of cycles %zu-%zu: %.1f MB: %+.1f MB "
                "(goal <= 5 MB) %s\n",
                part, medianOf(samples, 0, part, &Sample::rssMb), n - part + 1, n,
                medianOf(samples, n - part, n, &Sample::rssMb), rss, rss <= 5 ? "PASS" : "MISS");
    std::printf("of which the heap in use %+.1f MB, heap held unused %+.1f MB, pixel pool in use %+.1f MB, kept "
                "%+.1f MB\n",
                growth(&Sample::inUseMb), growth(&Sample::freeMb), growth(&Sample::poolLiveMb),
                growth(&Sample::poolKeptMb));
    load.print();
    return 0;
}
