// PNG encoding at a phone's 1080 x 1920 pixels, on two real pictures of the heaviest scene (20
// avatars and 100 objects of each item kind): the window as the frame shows it with the bar and
// a grid (what a picture or a share encodes, RGBA) and the scene's thumbnail (296 x 296, RGB, what
// every scene save encodes).
//
// For each picture, in turn in fresh processes (one encode each, as the app makes one), time and
// size of:
//   app        png::encode as the app calls it: the filter chosen, the rows filtered, compressed
//              and framed as a PNG file;
//   libdeflate a plain encoder on libdeflate's fastest level (1): the rows filtered with the
//              filter the app chose into a buffer of its own, then compressed (the compression
//              alone beside it), no choice and no file around them;
//   zlib 3     the same with zlib's level 3;
//   before     the encoder the app had: libspng with a filter chosen per row and zlib's default
//              level.
// Sizes are of whole files: the compressors' streams with the PNG framing (57 bytes) added.
// Goal: the app within 1.2x libdeflate's time, at no larger size. Then, in this process, what
// each fixed filter gives the same compressor, which is how the filter was chosen.
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/HeavyScene.h"
#include "common/MachineLoad.h"
#include "common/OldPng.h"

#include "base/Log.h"
#include "base/Png.h"
#include "base/PngFilter.h"
#include "composition/SaveLoadOwner.h"
#include "engine/Engine.h"
#include "scene/SceneController.h"
#include "storage/Thumbnail.h"
#include "tutorial/TutorialController.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bb;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

/// The PNG file around one data chunk: signature, header chunk, the data chunk's framing, end.
constexpr std::size_t kFraming = 8 + 25 + 12 + 12;

bool writeRaw(const fs::path& file, const Picture& p) {
    std::ofstream out(file, std::ios::binary);
    const std::int32_t size[2] = {p.width, p.height};
    out.write(reinterpret_cast<const char*>(size), sizeof size);
    out.write(reinterpret_cast<const char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
    return static_cast<bool>(out);
}

Picture readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::int32_t size[2] = {0, 0};
    in.read(reinterpret_cast<char*>(size), sizeof size);
    Picture p(size[0], size[1]);
    in.read(reinterpret_cast<char*>(p.rgba.data()), static_cast<std::streamsize>(p.rgba.size()));
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        std::exit(1);
    }
    return p;
}

/// The rows filtered as a plain encoder would: each row packed, its filter byte, then the
/// filter's bytes, with the app's own filter code.
void fillRows(const Picture& picture, bool alpha, png::Filter filter, std::vector<std::uint8_t>& rows) {
    const int bpp = alpha ? 4 : 3;
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(bpp);
    std::vector<std::uint8_t> packed[2] = {std::vector<std::uint8_t>(rowBytes), std::vector<std::uint8_t>(rowBytes)};
    const std::uint8_t* above = nullptr;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.pixel(0, y);
        if (!alpha) {
            std::uint8_t* o = packed[y % 2].data();
            for (int x = 0; x < picture.width; ++x, o += 3) std::memcpy(o, picture.pixel(x, y), 3);
            row = packed[y % 2].data();
        }
        std::uint8_t* line = rows.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
        line[0] = static_cast<std::uint8_t>(filter);
        png::filterRow(filter, row, above, rowBytes, bpp, line + 1);
        above = row;
    }
}

/// One encode of one case in this fresh process (`png_bench --case CASE FILE ALPHA`); prints the
/// milliseconds and the file's bytes.
int caseChild(const std::string& which, const fs::path& file, bool alpha) {
    const Picture picture = readRaw(file);
    const png::Filter filter = png::chooseFilter(picture, alpha);
    double ms = 0;
    std::size_t bytes = 0;
    if (which == "app") {
        const auto t0 = Clock::now();
        auto png = png::encode(picture, {.alpha = alpha});
        ms = msSince(t0);
        if (!png) return 1;
        bytes = png->size();
        // The file must give back the very pixels (libspng reads it).
        auto back = png::decode(*png);
        if (!back) return 1;
        for (std::size_t i = 0; i < picture.rgba.size(); ++i)
            if (back->rgba[i] != (alpha || i % 4 != 3 ? picture.rgba[i] : 255)) return 1;
    } else if (which == "before") {
        const auto t0 = Clock::now();
        bytes = bench::encodeWithSpng(picture, alpha).size();
        ms = msSince(t0);
    } else {
        // A plain encoder on these rows: it filters them with the app's filter into a buffer of
        // its own, then compresses. The compression alone is the second figure.
        double compressMs = 0;
        const auto t0 = Clock::now();
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(picture.height) *
                                       (static_cast<std::size_t>(picture.width) * (alpha ? 4 : 3) + 1));
        fillRows(picture, alpha, filter, rows);
        const auto t1 = Clock::now();
        if (which == "libdeflate") {
            libdeflate_compressor* c = libdeflate_alloc_compressor(1);
            // Not zeroed, as the app's own buffer is not: only the pages written are touched.
            const std::size_t bound = libdeflate_zlib_compress_bound(c, rows.size());
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[bound]);
            bytes = libdeflate_zlib_compress(c, rows.data(), rows.size(), out.get(), bound);
            libdeflate_free_compressor(c);
        } else if (which == "zlib3") {
            uLongf len = compressBound(static_cast<uLong>(rows.size()));
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[len]);
            if (compress2(out.get(), &len, rows.data(), static_cast<uLong>(rows.size()), 3) != Z_OK) return 1;
            bytes = len;
        } else {
            return 2;
        }
        ms = msSince(t0);
        compressMs = msSince(t1);
        if (bytes == 0) return 1;
        bytes += kFraming;
        std::printf("%f %zu %f\n", ms, bytes, compressMs);
        return 0;
    }
    std::printf("%f %zu 0\n", ms, bytes);
    return 0;
}

/// The two pictures, made once by the real app: the window with the heavy scene, the bar and a
/// grid as drawn; the scene canvas's thumbnail as a save makes it.
void makePictures(const fs::path& screenFile, const fs::path& thumbFile) {
    const fs::path data = fs::temp_directory_path() / ("bb_png_bench_data_" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        auto app = bench::startApp(bench::headlessOptions(data, "04.Scene"));
        engine::Engine& engine = app->engine();
        for (int i = 0; i < 3; ++i) engine.runFrame();
        auto& editor = bench::rootController<scene::SceneController>(*app);
        if (engine::Node* window = engine.screens().activeScreen()->find("GO_WindowTutorial"))
            if (auto* tutorial = window->get<tutorial::TutorialController>()) tutorial->onClickClose();
        for (int i = 0; i < 60; ++i) engine.runFrame();
        bench::fillHeavyScene(engine, editor);
        engine.runFrame();
        const Picture screen = engine.readWindow();
        auto& canvas = static_cast<composition::SaveLoadOwner&>(editor).sceneCanvas();
        const Picture scene = engine.renderNode(canvas, Color{0, 0, 0, 1});
        const Picture thumb = storage::resampleAndCrop(scene, storage::kThumbnailSide, storage::kThumbnailSide);
        if (screen.empty() || thumb.empty() || !writeRaw(screenFile, screen) || !writeRaw(thumbFile, thumb)) {
            std::fprintf(stderr, "the pictures could not be made\n");
            std::exit(1);
        }
    }
    fs::remove_all(data);
}

const char* filterName(png::Filter f) {
    switch (f) {
    case png::Filter::None: return "None";
    case png::Filter::Sub: return "Sub";
    case png::Filter::Up: return "Up";
    case png::Filter::Average: return "Average";
    case png::Filter::Paeth: return "Paeth";
    }
    return "?";
}

/// In this process: each fixed filter's time and libdeflate's size after it, the median of five.
void filterTable(const Picture& picture, bool alpha) {
    const png::Filter chosen = png::chooseFilter(picture, alpha);
    std::printf("  %-8s %12s %14s\n", "filter", "filter ms", "libdeflate 1 KiB");
    libdeflate_compressor* c = libdeflate_alloc_compressor(1);
    for (png::Filter f : {png::Filter::None, png::Filter::Sub, png::Filter::Up, png::Filter::Average, png::Filter::Paeth}) {
        std::vector<double> times;
        Scratch rows;
        for (int i = 0; i < 5; ++i) {
            const auto t0 = Clock::now();
            rows = png::filteredRows(picture, alpha, f);
            times.push_back(msSince(t0));
        }
        std::sort(times.begin(), times.end());
        std::vector<std::uint8_t> out(libdeflate_zlib_compress_bound(c, rows.size()));
        const std::size_t n = libdeflate_zlib_compress(c, rows.data(), rows.size(), out.data(), out.size());
        std::printf("  %-8s %12.2f %14.1f%s\n", filterName(f), times[2], static_cast<double>(n + kFraming) / 1024.0,
                    f == chosen ? "   <- chosen by the app" : "");
    }
    libdeflate_free_compressor(c);
    const auto t0 = Clock::now();
    for (int i = 0; i < 5; ++i) (void)png::chooseFilter(picture, alpha);
    std::printf("  the choice itself (bands of rows compressed under None, Up and Paeth): %.2f ms\n", msSince(t0) / 5);
}

constexpr int kRounds = 7;
constexpr double kGoalRatio = 1.2;

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    if (argc == 5 && std::string(argv[1]) == "--case") return caseChild(argv[2], argv[3], std::string(argv[4]) == "1");
    if (argc == 4 && std::string(argv[1]) == "--make") {
        makePictures(argv[2], argv[3]);
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::MachineLoad load;
    const fs::path dir = fs::temp_directory_path() / ("bb_png_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path screenFile = dir / "screen.raw", thumbFile = dir / "thumbnail.raw";
    const std::string self = "'" + fs::canonical("/proc/self/exe").string() + "'";
    // The app that draws the pictures runs in a process of its own, so that what it leaves in
    // memory weighs on none of the encodes.
    if (std::system((self + " --make '" + screenFile.string() + "' '" + thumbFile.string() + "'").c_str()) != 0) {
        std::fprintf(stderr, "the pictures could not be made\n");
        return 1;
    }

    struct Input {
        const char* what;
        fs::path file;
        bool alpha;
    };
    const Input inputs[] = {{"the window with the heaviest scene, 1080 x 1920 RGBA", screenFile, true},
                            {"the scene's thumbnail, 296 x 296 RGB", thumbFile, false}};
    const char* cases[] = {"app", "libdeflate", "zlib3", "before"};
    const char* labels[] = {"app (png::encode)", "libdeflate level 1, the same rows filtered",
                            "zlib level 3, the same rows filtered", "before: libspng, per-row filters, zlib 6"};
    bool allPass = true;
    for (const Input& in : inputs) {
        std::vector<bench::FreshCase> fresh;
        for (const char* c : cases)
            fresh.push_back({[&, c](int) {
                                 return self + " --case " + c + " '" + in.file.string() + "' " + (in.alpha ? "1" : "0");
                             },
                             3});
        auto m = bench::medianOfAlternatingRuns(kRounds, fresh);
        if (!m) {
            std::fprintf(stderr, "a run failed (or the app's file did not give back its pixels)\n");
            return 1;
        }
        const Picture picture = readRaw(in.file);
        std::printf("\n%s, the filter the app chooses: %s (median of %d fresh processes each, in turn)\n", in.what,
                    filterName(png::chooseFilter(picture, in.alpha)), kRounds);
        std::printf("  %-44s %10s %10s %16s\n", "encoder", "ms", "KiB", "compressing ms");
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            std::printf("  %-44s %10.2f %10.1f", labels[c], (*m)[c][0], (*m)[c][1] / 1024.0);
            if ((*m)[c][2] > 0) std::printf(" %16.2f", (*m)[c][2]);
            std::printf("\n");
        }
        const double ratio = (*m)[0][0] / (*m)[1][0];
        const bool smaller = (*m)[0][1] <= (*m)[1][1];
        const bool pass = ratio <= kGoalRatio && smaller;
        allPass = allPass && pass;
        std::printf("  goal: within %.1fx libdeflate's time at no larger size: %.2fx, %+.0f bytes %s\n", kGoalRatio, ratio,
                    (*m)[0][1] - (*m)[1][1], pass ? "PASS" : "MISS");
        std::printf("  each fixed filter with libdeflate's fastest level (in this process):\n");
        filterTable(picture, in.alpha);
    }
    std::printf("\n%s\n", allPass ? "PASS" : "MISS");
    fs::remove_all(dir);
    load.print();
    return 0;
}
