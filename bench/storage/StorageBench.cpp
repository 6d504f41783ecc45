// Scene storage at a phone's 1080 x 1920 pixels, off-screen, on a fixed folder of 1000 scenes
// (each with two avatar pictures and a 296 x 296 thumbnail) and 1000 avatars.
//
//   open      the scene editor from nothing, each opening a fresh process, over the full folders
//             and over empty ones in turn: until its first frame, until the save/load window
//             shows the thumbnails in view, until every scene file has been checked (off-screen,
//             where each frame hands over a batch, and by the list's loader alone as on screen).
//             Goal: over the full folders the first frame and the thumbnails in view come at most
//             20 ms later than over empty ones. Beside them, in the same turns, what a plain
//             program does for the same sight: the newest records, as many as the window shows,
//             read and their thumbnails decoded with libpng on one thread; and for the folder's
//             check, every record read and decoded and its thumbnail's header read, on one
//             thread. The peak memory (goal <= 400 MB)
//   crop      resampleAndCrop of a 1080 x 1920 screen to 296 x 296 (goal <= 1 ms)
//   save      one save, step by step: capture, resample, PNG, Base64, record, encode, write
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/MachineLoad.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "composition/SceneModel.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "main/App.h"
#include "scene/SceneController.h"
#include "shell/MenuController.h"
#include "storage/SSaveLoadController.h"
#include "storage/SceneListLoader.h"
#include "composition/SaveLoadOwner.h"
#include "composition/SceneCodec.h"
#include "storage/Thumbnail.h"

#include <png.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <algorithm>

using namespace bb;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

using namespace composition;

// Not constant, because main may replace both counts before makeFolders runs. Scene files are
// numbered 0 to kScenes - 1, and timeSave relies on kScenes + 5 lying past the last of them.
// openEditor looks at the six newest rows, so it needs at least six scenes.
int kScenes = 1000;
int kAvatars = 1000;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// A picture with soft shapes and a little grain (every fourth pixel), so its PNG is about as
/// large as a drawn one's.
Picture painted(int w, int h, unsigned seed, bool grain = true) {
    // The seed fixes the whole picture, so every run measures the same input.
    std::minstd_rand rng(seed);
    Picture p(w, h);
    const int cx = static_cast<int>(rng() % static_cast<unsigned>(w)), cy = static_cast<int>(rng() % static_cast<unsigned>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.pixel(x, y);
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // The generator advances only on grain pixels. The grain is 0 to 15 and is shared by
            // red, green and blue of that pixel.
            const int n = grain && (x + y) % 4 == 0 ? static_cast<int>(rng() & 15) : 0;
            // The mask wraps bright grain round to dark: at x = 1079 of w = 1080 the ramp gives
            // 254, and 254 + 15 = 269 becomes 13.
            px[0] = static_cast<std::uint8_t>((x * 255 / w + n) & 255);
            // A disc around (cx, cy) whose squared radius is w * h / 8: at 296 x 296 that is
            // 10952, a radius of about 105 pixels. The disc's green stays at or below 215, so it
            // needs no mask.
            px[1] = static_cast<std::uint8_t>(d < w * h / 8 ? 200 + n : y * 255 / h);
            px[2] = static_cast<std::uint8_t>(120 + n);
            px[3] = 255;
        }
    return p;
}

std::string thumbnailText(unsigned seed) {
    return base64::encode(storage::encodeThumbnailPng(painted(storage::kThumbnailSide, storage::kThumbnailSide, seed)).value());
}

/// Writes a file plainly: the fixed input needs no crash-safe writes.
void put(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that did not open leaves the stream failed too, so one test covers both the open and
    // the write.
    if (!out) std::exit(1);
}

/// The fixed folders: 1000 scenes with two avatars each, and 1000 avatars.
void makeFolders(const fs::path& data) {
    const std::string avatar = base64::encode(png::encode(painted(300, 520, 7, false)).value());
    // Fifty different thumbnails, each used by twenty scenes.
    std::vector<std::string> thumbnails50;
    for (unsigned i = 0; i < 50; ++i) thumbnails50.push_back(thumbnailText(i));
    fs::create_directories(data / "Scene");
    fs::create_directories(data / "Avatar");
    for (int k = 0; k < kScenes; ++k) {
        SSaveData r;
        r.Init(20, 100);
        r.SSceneImage = thumbnails50[static_cast<std::size_t>(k % 50)];
        r.sSceneTitle = "Scene " + std::to_string(k);
        r.iCountAvatar = 2;
        (*r.SAvatarImage)[0] = avatar;
        (*r.SAvatarImage)[1] = avatar;
        r.iCountPet = 3;
        for (int i = 0; i < 3; ++i) (*r.sPet)[static_cast<std::size_t>(i)] = "E0010";
        put(data / "Scene" / std::to_string(k), encode(r));
    }
    ASaveData a;
    a.SAvatarImage = avatar;
    const auto bytes = encode(a);
    for (int k = 0; k < kAvatars; ++k)
        put(data / "Avatar" / std::to_string(k), bytes);
}

/// One PNG with libpng to 8-bit RGBA as the app's pictures are, or only its header read.
bool decodeWithLibpng(const std::vector<std::uint8_t>& bytes, bool pixels, std::size_t& sum) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!pixels) {
        sum += image.width;
        png_image_free(&image);
        return true;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
    sum += rgba[rgba.size() / 2];
    return true;
}

/// The plain program's side (`self --reference DATA COUNT PIXELS`, a fresh process): the folder
/// listed, the newest COUNT records (all with -1) read from their files and decoded, and their
/// thumbnails decoded with libpng (PIXELS 1) or only their headers read (0), one after the
/// other on this thread. Prints the milliseconds.
int referenceChild(const fs::path& data, int count, bool pixels) {
    const auto t0 = Clock::now();
    RecordFolder folder(data, "Scene");
    std::vector<int> numbers = folder.numbers();
    std::reverse(numbers.begin(), numbers.end());
    if (count >= 0 && numbers.size() > static_cast<std::size_t>(count)) numbers.resize(static_cast<std::size_t>(count));
    std::size_t sum = 0;
    for (int number : numbers) {
        auto bytes = folder.read(number);
        auto record = bytes ? decodeScene(*bytes) : Result<SSaveData>(Error{"unreadable"});
        if (!record || !record->SSceneImage) return 1;
        auto png = base64::decode(*record->SSceneImage);
        if (!png || !decodeWithLibpng(*png, pixels, sum)) return 1;
    }
    std::printf("%f\n", ms(Clock::now() - t0));
    return sum == 1 ? 1 : 0;
}

double peakMb() {
    rusage u{};
    // Linux reports ru_maxrss in kilobytes. It is the highest value since the process began and
    // does not fall when memory is freed.
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

struct Open {
    double boot = 0, loading = 0, prepared = 0, firstFrame = 0, thumbnailsShown = 0, folderChecked = 0, windowShown = 0;
    int windowFrames = 0;
    int loadingFrames = 0;
    int inView = 0; // thumbnails the window shows once open
};

bool inView(engine::Engine& engine, storage::SSaveLoadController& window) {
    for (int k = window.sceneCount() - 1; k >= std::max(0, window.sceneCount() - 6); --k) {
        engine::Image& image = window.thumbnailImage(k);
        engine::Node& thumb = image.node();
        // Rows bound but scrolled out of view are not drawn, so they never ask for a picture.
        if (engine.visibleRect(thumb).height > 0 && !(thumb.activeSelf() && image.pictureReady())) return false;
    }
    return true;
}

/// The app booted to its menu (not counted), then the child's path into the scene editor timed
/// from the tap on Play: the menu's short pause, the loading screen while the editor is built,
/// the editor's first frame; then the save/load window opened and its thumbnails in view shown.
std::unique_ptr<app::App> openEditor(const fs::path& data, Open& out) {
    const auto boot = Clock::now();
    auto app = std::make_unique<app::App>(bench::headlessOptions(data, "02.Main"));
    if (!app->ok() || !app->start()) {
        std::fprintf(stderr, "the app does not start: %s\n", app->error().c_str());
        std::exit(1);
    }
    auto& engine = app->engine();
    engine.runFrame();
    out.boot = ms(Clock::now() - boot);

    // What the opening itself costs: the editor built over the full folders and its first frame.
    const auto t0 = Clock::now();
    if (!engine.screens().loadNow("04.Scene")) std::exit(1);
    engine.runFrame();
    out.firstFrame = ms(Clock::now() - t0);
    auto* editor = engine.screens().activeScreen()->root().find("GO_Root")->get<scene::SceneController>();
    engine::Node* windowNode = engine.screens().activeScreen()->root().find("GO_SaveLoad");
    auto* window = windowNode ? windowNode->get<storage::SSaveLoadController>() : nullptr;
    if (!editor || !window) std::exit(1);
    editor->onClickSaveLoad();
    const auto tap = Clock::now();
    int frames = 0;
    // At least the window's first frame, also when there is nothing to show.
    do {
        engine.runFrame();
    } while (++frames < 600 && !inView(engine, *window));
    out.thumbnailsShown = ms(Clock::now() - t0);
    out.windowShown = ms(Clock::now() - tap);
    out.windowFrames = frames;
    if (frames == 600) std::fprintf(stderr, "the thumbnails in view did not all show within 600 frames\n");
    for (int k = 0; k < window->sceneCount(); ++k)
        if (engine.visibleRect(window->thumbnailImage(k).node()).height > 0) ++out.inView;
    while (window->listing()) engine.runFrame();
    out.folderChecked = ms(Clock::now() - t0);
    return app;
}

/// The child's whole path from the menu once, for the record: the menu's pause and the loading
/// screen's glide are paced by their animations, whatever the editor costs to build.
void walkFromMenu(app::App& app, Open& out) {
    auto& engine = app.engine();
    if (!engine.screens().loadNow("02.Main")) std::exit(1);
    engine.runFrame();
    auto* menu = engine.screens().activeScreen()->root().find("GO_Root");
    auto* play = menu ? menu->get<shell::MenuController>() : nullptr;
    if (!play) std::exit(1);
    auto t = Clock::now();
    play->onClickPlay();
    while (engine.screens().activeName() != "03.Loading") engine.runFrame();
    out.loading = ms(Clock::now() - t);
    t = Clock::now();
    while (engine.screens().activeName() != "04.Scene") {
        engine.runFrame();
        ++out.loadingFrames;
    }
    engine.runFrame();
    out.prepared = ms(Clock::now() - t);
}

double cropMs() {
    const Picture screen = painted(1080, 1920, 3, false);
    constexpr int kRuns = 200;
    std::size_t sum = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kRuns; ++i) sum += storage::resampleAndCrop(screen, 296, 296).rgba[static_cast<std::size_t>(i)];
    const double t = ms(Clock::now() - t0) / kRuns;
    if (sum == 1) std::printf(" ");
    return t;
}

void timeSave(app::App& app) {
    auto& engine = app.engine();
    auto* editor = engine.screens().activeScreen()->root().find("GO_Root")->get<scene::SceneController>();
    auto& model = editor->model();
    for (int i = 0; i < 12; ++i) editor->addItem(scene::Category::Animals, i % 10);
    for (int i = 0; i < 3; ++i) editor->addItem(scene::Category::Bubbles, i);
    engine.runFrame();

    auto t = Clock::now();
    auto lap = [&t] {
        const auto now = Clock::now();
        const double d = ms(now - t);
        t = now;
        return d;
    };
    const Picture screen = engine.renderSubtree(static_cast<SaveLoadOwner&>(*editor).sceneCanvas(), Color{0, 0, 0, 1});
    const double capture = lap();
    const Picture small = storage::resampleAndCrop(screen, 296, 296);
    const double resample = lap();
    const auto png = storage::encodeThumbnailPng(small).value();
    const double pngMs = lap();
    const std::string text = base64::encode(png);
    const double b64 = lap();
    SSaveData record = composition::toRecord(model.document());
    record.SSceneImage = text;
    const double fill = lap();
    const auto bytes = encode(record);
    const double enc = lap();
    RecordFolder folder(engine.platform().device().dataDir(), "Scene");
    if (!folder.write(kScenes + 5, bytes)) std::exit(1);
    const double write = lap();
    folder.remove(kScenes + 5);
    std::printf("save, step by step (ms): capture %.2f, resample %.2f, PNG %.2f, Base64 %.2f, "
                "record %.2f, encode %.2f, write %.2f; total %.2f (record %.1f KB)\n",
                capture, resample, pngMs, b64, fill, enc, write, capture + resample + pngMs + b64 + fill + enc + write,
                static_cast<double>(bytes.size()) / 1024.0);
}

/// One opening in a fresh process (`self --open DATA`), so each starts cold and its peak memory
/// is its own; prints the figures on one line.
int openingChild(const fs::path& data) {
    Open open;
    auto app = openEditor(data, open);
    std::printf("%f %f %f %f %f %f %d %d\n", open.boot, open.firstFrame, open.thumbnailsShown, open.windowShown,
                open.folderChecked, peakMb(), open.windowFrames, open.inView);
    app.reset();
    return 0;
}

/// The list's check of every file on the app's own job workers as it runs on screen, where
/// no frame paces it (`self --check DATA`, in a fresh process after the app's start-up); prints
/// the milliseconds.
int checkingChild(const fs::path& data) {
    auto app = bench::startApp(bench::headlessOptions(data, "02.Main"));
    app->engine().runFrame();
    const auto t0 = Clock::now();
    storage::SceneListLoader loader(app->engine().jobs(), data, false);
    const std::size_t files = loader.start().size();
    std::vector<storage::SceneListLoader::Listed> listed;
    while (loader.busy()) {
        // The checks arrive at the jobs' delivery point, which a frame would reach.
        app->engine().jobs().deliver();
        loader.pump(listed);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::printf("%f\n", ms(Clock::now() - t0));
    return listed.size() == files ? 0 : 1;
}

struct Figures {
    double boot = 0, firstFrame = 0, thumbnails = 0, window = 0, folder = 0, peak = 0, frames = 0, inView = 0;
};

Figures figures(const std::vector<double>& v) { return {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]}; }

/// Fresh processes per case; the figures are their medians.
constexpr int kOpenings = 5;
/// The goal: what the full folders may add to an opening.
constexpr double kGoalMs = 20;

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--open") {
        log::setQuiet(true);
        return openingChild(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "--check") {
        log::setQuiet(true);
        return checkingChild(argv[2]);
    }
    if (argc == 5 && std::string(argv[1]) == "--reference")
        return referenceChild(argv[2], std::atoi(argv[3]), std::string(argv[4]) == "1");
    // A smaller folder for a quick look: storage_bench SCENES AVATARS.
    if (argc == 3) {
        kScenes = std::atoi(argv[1]);
        kAvatars = std::atoi(argv[2]);
    }
    log::setQuiet(true);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path root = fs::temp_directory_path() / ("bb_storage_bench_" + std::to_string(::getpid()));
    const fs::path data = root / "full", empty = root / "empty";
    fs::remove_all(root);
    fs::create_directories(empty);
    makeFolders(data);
    std::size_t folderBytes = 0;
    for (const auto& e : fs::directory_iterator(data / "Scene")) folderBytes += e.file_size();
    std::printf("fixed input: %d scenes (%.0f MB), %d avatars, 1080 x 1920 off-screen; each figure the median of %d "
                "fresh processes, the cases in turn\n",
                kScenes, static_cast<double>(folderBytes) / 1048576.0, kAvatars, kOpenings);
    const bench::MachineLoad load;

    const std::string self = "'" + fs::canonical("/proc/self/exe").string() + "'";
    const std::string full = "'" + data.string() + "'";
    // How many thumbnails the window shows at this size, so that the plain program decodes as
    // many: one opening beforehand, not counted.
    auto probe = bench::medianOfFreshRuns(1, 8, [&](int) { return self + " --open " + full; });
    if (!probe) {
        std::fprintf(stderr, "an opening failed\n");
        return 1;
    }
    const int inView = static_cast<int>((*probe)[7]);
    auto m = bench::medianOfAlternatingRuns(
        kOpenings, {
                       {[&](int) { return self + " --open " + full; }, 8},
                       {[&](int) { return self + " --open '" + empty.string() + "'"; }, 8},
                       {[&](int) { return self + " --reference " + full + " " + std::to_string(inView) + " 1"; }, 1},
                       {[&](int) { return self + " --check " + full; }, 1},
                       {[&](int) { return self + " --reference " + full + " -1 0"; }, 1},
                   });
    if (!m) {
        std::fprintf(stderr, "a fresh run failed\n");
        return 1;
    }
    const Figures app = figures((*m)[0]), none = figures((*m)[1]);
    const double plainInView = (*m)[2][0], checking = (*m)[3][0], plainFolder = (*m)[4][0];

    std::printf("the app booted to its menu: %.1f ms (before the tap, not counted)\n", app.boot);
    std::printf("%-50s %11s %10s %11s %9s\n", "opening the scene editor (ms)", "full", "empty", "difference",
                "goal");
    auto row = [&](const char* what, double full, double empty, bool goal) {
        const double d = full - empty;
        std::printf("%-50s %11.1f %10.1f %+11.1f", what, full, empty, d);
        if (goal) std::printf("   <= %.0f ms %s", kGoalMs, d <= kGoalMs ? "PASS" : "MISS");
        std::printf("\n");
    };
    row("first frame of the editor, from the tap", app.firstFrame, none.firstFrame, true);
    row("thumbnails in view shown, from the editor's tap", app.thumbnails, none.thumbnails, true);
    row("thumbnails in view shown, from the window's tap", app.window, none.window, false);
    std::printf("%-50s %11.0f %10.0f\n", "  (frames drawn after the window's tap)", app.frames, none.frames);
    row("every scene file checked, from the editor's tap", app.folder, none.folder, false);
    std::printf("(empty: the same opening over empty folders, what the editor costs by itself)\n");

    std::printf("\nbeside a plain program doing the same work on one thread, in the same turns (ms):\n");
    auto pair = [](const char* app, double appMs, const std::string& plain, double plainMs) {
        std::printf("  %-76s %7.1f\n  %-76s %7.1f   app %.1fx the plain time\n", app, appMs, plain.c_str(), plainMs,
                    plainMs > 0 ? appMs / plainMs : 0.0);
    };
    pair("the thumbnails in view: what the full folders add to the app's opening", app.thumbnails - none.thumbnails,
         "  plain: the newest " + std::to_string(inView) + " records read and decoded, thumbnails decoded by libpng",
         plainInView);
    pair("every scene file checked: the list's loader alone, as on screen", checking,
         "  plain: every record read and decoded, its thumbnail's header read", plainFolder);
    std::printf("  (thumbnails the window shows at this size: %d)\n", inView);
    std::printf("\npeak memory of an opening: %.0f MB (empty %.0f MB; goal <= 400 MB) %s\n", app.peak, none.peak,
                app.peak <= 400 ? "PASS" : "MISS");
    const double crop = cropMs();
    std::printf("resampleAndCrop 1080 x 1920 -> 296 x 296: %.3f ms (goal <= 1 ms) %s\n", crop, crop <= 1 ? "PASS" : "MISS");
    Open open;
    auto editor = openEditor(data, open);
    timeSave(*editor);
    walkFromMenu(*editor, open);
    std::printf("the whole walk from the tap on Play, for the record: the menu's pause %.1f ms, then the loading screen "
                "until the editor's first frame %.1f ms (%d frames, paced by its animation)\n",
                open.loading, open.prepared, open.loadingFrames);
    editor.reset();
    load.print();
    fs::remove_all(root);
    return 0;
}
