// Long texts beside ordinary ones of the same kind, on the real app off-screen at 1080 x 1920
// (software renderer, the Noto fonts), each figure the median of several runs:
//
// 1. A title set into its field and drawn: a 5 MB title beside an ordinary one, in fields made as
//    the layouts make the scene row's title (24 characters), the movie row's (20) and a speech
//    bubble's words (40).
// 2. A playback frame change in the studio (the rebuild the scene editor's load uses too) of a
//    scene with 100 speech bubbles, and the frame drawn after it: ordinary words beside 200 000
//    characters of Latin and about 13 000 of Thai and emoji in every bubble.
// 3. A label (no length limit) of 5 MB in a bubble's box, drawn, beside an ordinary sentence.
//
// Goal: the long text within 2 times the ordinary one.
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "main/App.h"
#include "studio/StudioController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

using namespace bb;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes) s += unit;
    return s;
}

void row(const char* what, double ordinary, double worst) {
    std::printf("  %-44s %10.3f %10.3f %8.2fx\n", what, ordinary, worst, worst / ordinary);
}

void header(const char* title) {
    std::printf("\n%s\n  %-44s %10s %10s %9s\n", title, "", "ordinary", "long", "ratio");
}

std::unique_ptr<app::App> start(const std::filesystem::path& data) {
    app::AppOptions o = bench::headlessOptions(data, "02.Main");
    o.platform.languageTag = "en-US";
    return bench::startApp(o);
}

/// Setting `text` (with a different start each run, so every run lays out and rasterises anew)
/// into a field and drawing the frame that shows it.
void fields(app::App& app) {
    struct Field {
        const char* what;
        Vec2 size;
        float textSize;
        int limit;
    };
    const Field list[] = {
        {"scene title (24 characters)", {770, 104}, 58, 24},
        {"movie title (20 characters)", {590, 120}, 52, 20},
        {"bubble words (40 characters)", {320, 150}, 46, 40},
    };
    engine::Engine& e = app.engine();
    engine::Node& root = e.screens().activeScreen()->root();
    const std::string huge = repeated("My very long title ", 5u << 20);
    header("A title set into its field and drawn (ms; a 5 MB title beside \"Summer picnic\")");
    for (const Field& f : list) {
        engine::Node& n = root.createChild("IF_Bench");
        n.setSize(f.size);
        auto& input = n.add<engine::TextInput>();
        input.setCharacterLimit(f.limit);
        input.setTextStyle(f.textSize, Color::black());
        e.runFrame();
        std::vector<double> ordinary, worst;
        for (int run = 0; run < 15; ++run) {
            const std::string mark(1, static_cast<char>('A' + run));
            std::string big = mark + huge; // as a title arrives from its record: a string of its own
            auto t = Clock::now();
            input.setText(mark + "Summer picnic");
            e.runFrame();
            ordinary.push_back(msSince(t));
            t = Clock::now();
            input.setText(big);
            e.runFrame();
            worst.push_back(msSince(t));
        }
        row(f.what, median(ordinary), median(worst));
        n.destroy();
        e.runFrame();
    }
}

SSaveData bubbleScene(const std::function<std::string(int)>& words) {
    SSaveData s;
    s.Init(20, 100);
    s.sSceneTitle = "Bubbles";
    s.SSceneImage = base64::encode(*png::encode(Picture(8, 8))); // the studio lists a movie by it
    s.iCountSpeechBubble = 100;
    for (int i = 0; i < 100; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "G%03d0", 1 + i % 8);
        (*s.sSpeechBubble)[i] = code;
        (*s.iSpeechBubbleX)[i] = -480 + (i % 10) * 100;
        (*s.iSpeechBubbleY)[i] = -800 + (i / 10) * 170;
        (*s.iSpeechBubbleZ)[i] = 220 + i;
        (*s.sSpeechBubbleText)[i] = words(i);
    }
    return s;
}

/// A playback frame change to a scene of 100 bubbles, and the frame drawn after it.
void bubbles(const std::filesystem::path& work) {
    const std::string latin = repeated("Hello there! ", 200000);
    const std::string thai = repeated("สวัสดีครับ 👍🏽 น้ำ 👨‍👩‍👧 ", 13000 * 3);
    struct Side {
        const char* what;
        std::function<std::string(int)> words;
    };
    const Side sides[] = {
        {"ordinary", [](int i) { return "Hello " + std::to_string(i); }},
        {"200 000 characters", [&](int i) { return std::to_string(i) + latin; }},
        {"Thai and emoji", [&](int i) { return std::to_string(i) + thai; }},
    };
    MovieData movie;
    for (const Side& side : sides) movie.L_FrameData->add(bubbleScene(side.words));
    movie.sMovieTitle = "Bubbles";
    const auto data = work / "bubbles";
    RecordFolder(data, "Movie").write(0, encode(movie));
    auto app = start(data);
    auto& engine = app->engine();
    engine.screens().loadNow("06.Studio");
    for (int i = 0; i < 3; ++i) engine.runFrame();
    studio::PlaybackStage& stage = bench::rootController<studio::StudioController>(*app).stage();
    // What playback shows once its curtain has gone up: the canvas, without the list around it.
    engine::Node& screen = engine.screens().activeScreen()->root();
    auto node = [&](const char* name) -> engine::Node& {
        engine::Node* n = screen.find(name);
        if (!n) {
            std::fprintf(stderr, "the studio has no %s\n", name);
            std::exit(1);
        }
        return *n;
    };
    node("GO_Canvas_Background").setActive(true);
    for (const char* name : {"GO_UI_Background", "GO_UI_Top", "GO_UI_ScrollView", "GO_UI_Menu"}) node(name).setActive(false);
    const FrameList& frames = *movie.L_FrameData;
    std::vector<double> show[3], draw[3];
    long rasterised[3] = {0, 0, 0};
    platform::TextRasterizer& raster = app->platform().text();
    for (int round = 0; round < 5; ++round) {
        for (std::size_t k = 0; k < 3; ++k) {
            stage.prepare(frames[k]);
            for (int i = 0; i < 30 && (i < 3 || engine.pictures().pendingCount() > 0); ++i) engine.runFrame();
            auto t = Clock::now();
            stage.show(frames[k]);
            show[k].push_back(msSince(t));
            const long before = raster.rasterizations();
            t = Clock::now();
            engine.runFrame();
            draw[k].push_back(msSince(t));
            rasterised[k] = raster.rasterizations() - before;
            stage.clear();
            engine.runFrame();
        }
    }
    header("A playback frame of 100 speech bubbles (ms)");
    row("rebuild, 200 000 characters per bubble", median(show[0]), median(show[1]));
    row("first frame drawn, 200 000 characters", median(draw[0]), median(draw[1]));
    row("rebuild, Thai and emoji per bubble", median(show[0]), median(show[2]));
    row("first frame drawn, Thai and emoji", median(draw[0]), median(draw[2]));
    std::printf("  %-44s %10ld %10ld %10ld\n", "texts rasterised in that frame (all three)", rasterised[0], rasterised[1],
                rasterised[2]);
}

/// A label without a length limit, in a bubble's box: drawn once after its text is set.
void label(app::App& app) {
    engine::Engine& e = app.engine();
    engine::Node& n = e.screens().activeScreen()->root().createChild("Txt_Bench");
    n.setSize({320, 150});
    auto& text = n.add<engine::Text>();
    text.setFontSize(46);
    text.setColor(Color::black());
    const std::string sentence = "Once upon a time there was a bubble.";
    const std::string huge = repeated(sentence + " ", 5u << 20);
    platform::TextRasterizer& raster = app.platform().text();
    std::vector<double> ordinary, worst;
    long shapedOrdinary = 0, shapedWorst = 0;
    for (int run = 0; run < 9; ++run) {
        const std::string mark(1, static_cast<char>('A' + run));
        long before = raster.shapedCodePoints();
        auto t = Clock::now();
        text.setText(mark + sentence);
        e.runFrame();
        ordinary.push_back(msSince(t));
        shapedOrdinary = raster.shapedCodePoints() - before;
        std::string big = mark + huge;
        before = raster.shapedCodePoints();
        t = Clock::now();
        text.setText(std::move(big));
        e.runFrame();
        worst.push_back(msSince(t));
        shapedWorst = raster.shapedCodePoints() - before;
    }
    header("A label of 5 MB in a bubble's box, set and drawn (ms), beside an ordinary sentence");
    row("set and drawn", median(ordinary), median(worst));
    std::printf("  %-44s %10ld %10ld\n", "code points shaped", shapedOrdinary, shapedWorst);
    std::printf("  %-44s %10zu %10zu\n", "code points in the text", sentence.size() + 1, huge.size() + 1);
    n.destroy();
    e.runFrame();
}

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    const bb::bench::MachineLoad load;
    // "--fields", "--bubbles" or "--label" runs one part alone.
    const std::string only = argc > 1 ? argv[1] : "";
    const auto work = std::filesystem::temp_directory_path() / ("bb-long-text-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    if (only.empty() || only == "--fields" || only == "--label") {
        auto app = start(work / "fields");
        for (int i = 0; i < 3; ++i) app->engine().runFrame();
        if (only.empty() || only == "--fields") fields(*app);
        if (only.empty() || only == "--label") label(*app);
    }
    if (only.empty() || only == "--bubbles") bubbles(work);
    std::filesystem::remove_all(work);
    load.print();
    return 0;
}
