// Texts: opening the settings window in the scene maker at 1080 x 1920, off-screen, with texts
// rasterised at their resting size (how the app draws them) beside rasterising at the drawn
// scale on every frame (how they were drawn before); and laying out paragraphs of growing
// length, whose cost per character must stay flat.
#include "base/Log.h"
#include "base/Utf8.h"
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "engine/Text.h"
#include "main/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace bb;
using Clock = std::chrono::steady_clock;

namespace {

struct Opening {
    long rasterisations = 0;
    double ms = 0;
};

/// A fresh app on the scene maker, then the menu and the settings window until it stands open.
Opening openSettings(bool atDrawnScale) {
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_text_bench";
    std::filesystem::remove_all(data);
    Opening result;
    {
        auto started = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        app::App& app = *started;
        engine::ScriptDriver driver(app.engine());
        driver.frames(30);
        // The first visit opens the scene maker's tutorial by itself; it goes first.
        if (!driver.tap("GO_WindowTutorial/OnClickClose").ok()) {
            std::fprintf(stderr, "no tutorial to close on the first visit\n");
            std::exit(1);
        }
        driver.frames(40);
        if (!driver.tap("OnClickMenu").ok()) {
            std::fprintf(stderr, "no menu button\n");
            std::exit(1);
        }
        driver.frames(2);
        engine::TextCache::setRasteriseAtDrawnScale(atDrawnScale);
        const long before = app.platform().text().rasterizations();
        const auto start = Clock::now();
        if (auto tapped = driver.tap("OnClickSetting"); !tapped.ok()) {
            std::fprintf(stderr, "no settings button: %s\n", tapped.error().message.c_str());
            std::exit(1);
        }
        driver.frames(20); // the 0.25 s pop and a little rest
        result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        result.rasterisations = app.platform().text().rasterizations() - before;
        engine::TextCache::setRasteriseAtDrawnScale(false);
    }
    std::filesystem::remove_all(data);
    return result;
}

Opening median(bool atDrawnScale, int runs) {
    std::vector<Opening> all;
    for (int i = 0; i < runs; ++i) all.push_back(openSettings(atDrawnScale));
    std::sort(all.begin(), all.end(), [](const Opening& a, const Opening& b) { return a.ms < b.ms; });
    return all[all.size() / 2];
}

} // namespace

int main() {
    log::setQuiet(true);
    const bb::bench::MachineLoad load;
    const int runs = 5;
    Opening before = median(true, runs);
    Opening after = median(false, runs);
    std::printf("Opening the settings window (1080 x 1920, software renderer, tap to open, median of %d fresh runs)\n",
                runs);
    std::printf("  %-38s %16s %10s\n", "", "rasterisations", "ms");
    std::printf("  %-38s %16ld %10.1f\n", "rasterised at the drawn scale (before)", before.rasterisations, before.ms);
    std::printf("  %-38s %16ld %10.1f\n", "rasterised at the resting size (now)", after.rasterisations, after.ms);

    // Layout alone: the same sentence repeated, wrapped to a 760-pixel box at 44 pixels.
    std::filesystem::path data = std::filesystem::temp_directory_path() / "bb_text_bench_layout";
    app::AppOptions o;
    o.platform.headless = true;
    o.platform.width = 1080;
    o.platform.height = 1920;
    o.platform.dataDir = data;
    o.firstScreen = "02.Main";
    {
        app::App app(o);
        if (!app.ok()) return 1;
        platform::TextRasterizer& text = app.platform().text();
        const std::string sentence = "Thank you for playing with Bubble Bloom, we hope you enjoy every day! ";
        const std::string thai = "ขอบคุณที่เล่นบับเบิลบลูม หวังว่าคุณจะสนุกทุกวัน ";
        std::printf("\nWrapping a paragraph (44 px in a 760 px wide box, fastest of 9): time per character stays flat\n");
        std::printf("  %-8s %10s %12s %14s\n", "script", "chars", "ms", "us per char");
        for (const auto& [name, unit] : {std::pair{"Latin", sentence}, std::pair{"Thai", thai}}) {
            for (int repeat : {4, 16, 64}) {
                std::string s;
                for (int i = 0; i < repeat; ++i) s += unit;
                platform::TextStyle style;
                style.size = 44;
                platform::TextBox box{760, 0, true, 0};
                text.layout(s, style, box); // faces opened once, as in a running app
                // The fastest of a few runs: the machine's other work only ever adds time.
                double ms = 1e9;
                for (int i = 0; i < 9; ++i) {
                    const auto start = Clock::now();
                    text.layout(s, style, box);
                    ms = std::min(ms, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                }
                std::size_t chars = utf8::length(s);
                std::printf("  %-8s %10zu %12.2f %14.2f\n", name, chars, ms, ms * 1000 / static_cast<double>(chars));
            }
        }
    }
    std::filesystem::remove_all(data);
    load.print();
    return 0;
}
