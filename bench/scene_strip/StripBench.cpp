// Opening the scene editor over 1000 saved avatars, off-screen at a phone's 1080 x 1920 pixels, as
// a child who has made many avatars would meet it: the time from asking for the screen to its first
// frame, the time until every picture on screen shows, a scroll along the whole strip (pictures made
// and let go as their slots come and go), and the peak memory of the whole run (goal: at most
// 400 MB with 1000 avatars).
//
// The avatars are written first by a process of their own (the real avatar editor saves twelve
// different figures, and the folder is filled up to 1000 with copies of those files); every case
// then runs in a fresh process, so its peak memory is its own and nothing the writing left behind
// (freed memory the allocator still holds, a warm picture cache) is counted or reused. Printed side
// by side in the same run:
//   - the editor with no saved avatar (what the screen costs by itself);
//   - the editor with 1000 avatars, then the scroll along the whole strip;
//   - libpng on one thread: the 1000 records read and the pictures the strip shows first decoded
//     one after the other (read the record, take its Base64 text, decode the PNG);
//   - libpng on one thread, every picture: the 1000 records read and all 1000 pictures decoded and
//     kept, which is what a strip that decoded everything as it opened would make the child wait
//     for, and hold.
#include "avatar/AvatarController.h"
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/PictureCache.h"
#include "engine/ScrollView.h"
#include "scene/AvatarStripController.h"
#include "scene/SceneController.h"

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace bb;
using bb::core::Singleton;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAvatars = 1000;
constexpr int kFigures = 12;  // different figures, each saved many times over
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kScrollSteps = 250;
constexpr double kMemoryGoalMb = 400;

struct Outcome {
    double firstFrameMs = 0;
    double picturesMs = 0;
    double scrollMs = -1;  // below zero: no scroll in this case
    double textureMb = 0;
    double peakMb = 0;
    int slots = 0;
    int shown = 0;  // pictures on screen (or decoded, for the references)
    int boundAfterScroll = 0;
    int ok = 0;
};

// The high-water mark of this process: the case's own, as every case has a process of its own.
double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::unique_ptr<app::App> boot(const fs::path& data, const char* screen) {
    return bench::startApp(bench::headlessOptions(data, screen, kWidth, kHeight));
}

/// The avatar editor saves kFigures different figures as avatars 0 .. kFigures - 1 of `data`.
bool saveFigures(const fs::path& data) {
    auto app = boot(data, "05.Avatar");
    auto& engine = app->engine();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    auto* editor = &bench::rootController<avatar::AvatarController>(*app);
    auto& a = editor->assembly();
    for (int f = 0; f < kFigures; ++f) {
        for (int category : {3, 5, 8}) {
            editor->onClickCategory(category);
            const int count = static_cast<int>(a.entries(static_cast<avatar::Category>(category)).size());
            if (count > 0) editor->onClickItem((f * 7 + category) % count);
        }
        engine.runFrame();
        editor->saveAs(f);
        const fs::path file = data / "Avatar" / std::to_string(f);
        for (int i = 0; i < 120 && !fs::exists(file); ++i) engine.runFrame();
        if (!fs::exists(file)) {
            std::fprintf(stderr, "the avatar editor saved no figure %d\n", f);
            return false;
        }
    }
    return true;
}

/// Opens the scene editor on the avatars of `data`, waits for the pictures on screen, then, when
/// asked, scrolls along the whole strip.
Outcome openEditor(const fs::path& data, bool scroll) {
    auto app = boot(data, "02.Main");
    auto& engine = app->engine();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    Singleton::instance->setTutorialPending(core::Book::Scene, false);
    Outcome out;
    const auto t0 = Clock::now();
    if (!engine.screens().loadNow("04.Scene")) std::exit(1);
    engine.runFrame();
    out.firstFrameMs = msSince(t0);
    engine::Node* stripNode = engine.screens().activeScreen()->find("GO_AvatarStrip");
    auto* strip = stripNode ? stripNode->get<scene::AvatarStripController>() : nullptr;
    if (!strip) std::exit(1);
    out.slots = strip->avatarCount();
    auto count = [&](bool readyOnly) {
        int n = 0;
        for (int j = 0; j < strip->avatarCount(); ++j)
            if (strip->bound(j) && (!readyOnly || strip->thumbnail(j)->pictureReady())) ++n;
        return n;
    };
    for (int i = 0; i < 600 && count(true) < count(false); ++i) engine.runFrame();
    out.picturesMs = msSince(t0);
    out.shown = count(true);
    if (scroll) {
        const auto t1 = Clock::now();
        for (int s = 0; s <= kScrollSteps; ++s) {
            strip->scrollView().setHorizontalNormalizedPosition(static_cast<float>(s) / kScrollSteps);
            engine.runFrame();
        }
        out.scrollMs = msSince(t1);
        out.boundAfterScroll = count(false);
    }
    out.textureMb = static_cast<double>(engine.pictures().bytes()) / (1 << 20);
    out.peakMb = peakMb();
    out.ok = 1;
    return out;
}

/// One avatar's picture with plain libpng, start to finish on this thread; the pixels are kept
/// in `kept` when it is given.
bool decodeWithLibpng(const std::string& text, std::vector<std::vector<png_byte>>* kept) {
    auto png = base64::decode(text);
    if (!png) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png->data(), png->size())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (ok && kept) kept->push_back(std::move(pixels));
    return ok;
}

/// The reference: every record read on this thread, then the pictures of the newest `decoded`
/// decoded one after the other (and, for a strip that decoded everything, kept).
Outcome decodeSequentially(const fs::path& data, int decoded, bool keep) {
    Outcome out;
    RecordFolder folder(data, "Avatar");
    std::vector<std::string> texts;
    std::vector<std::vector<png_byte>> pictures;
    const auto t0 = Clock::now();
    const int n = folder.count();
    for (int j = 0; j < n; ++j) {
        auto bytes = folder.read(j);
        auto record = bytes ? decodeAvatar(*bytes) : Result<ASaveData>(Error{"unreadable"});
        if (!record || !record->SAvatarImage) continue;
        texts.push_back(std::move(*record->SAvatarImage));
    }
    out.firstFrameMs = msSince(t0);
    for (int j = static_cast<int>(texts.size()) - 1; j >= 0 && j >= static_cast<int>(texts.size()) - decoded; --j)
        out.shown += decodeWithLibpng(texts[static_cast<std::size_t>(j)], keep ? &pictures : nullptr) ? 1 : 0;
    out.picturesMs = msSince(t0);
    out.slots = static_cast<int>(texts.size());
    out.peakMb = peakMb();
    out.ok = out.shown == std::min(decoded, out.slots) ? 1 : 0;
    return out;
}

/// Runs `fn` in a process of its own and brings back what it measured.
template <typename Fn>
Outcome inChild(Fn fn) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        Outcome o = fn();
        if (write(pipeFds[1], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) _exit(1);
        _exit(0);
    }
    close(pipeFds[1]);
    Outcome o;
    if (read(pipeFds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) o.ok = 0;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return o;
}

void print(const char* what, const Outcome& o) {
    if (!o.ok) {
        std::printf("%-46s failed\n", what);
        return;
    }
    std::printf("%-46s %6d %8d %12.1f %12.1f %9.1f\n", what, o.slots, o.shown, o.firstFrameMs, o.picturesMs, o.peakMb);
}

} // namespace

int main() {
    log::setQuiet(true);
    const fs::path root = fs::temp_directory_path() / ("bb_strip_bench_" + std::to_string(getpid()));
    const fs::path empty = root / "empty", full = root / "full";
    fs::remove_all(root);
    fs::create_directories(empty);
    if (inChild([&] { return Outcome{.ok = saveFigures(full) ? 1 : 0}; }).ok == 0) {
        std::fprintf(stderr, "the avatars could not be made\n");
        return 1;
    }
    std::uintmax_t recordBytes = 0;
    for (int j = 0; j < kAvatars; ++j) {
        const fs::path file = full / "Avatar" / std::to_string(j);
        if (j >= kFigures) fs::copy_file(full / "Avatar" / std::to_string(j % kFigures), file);
        recordBytes += fs::file_size(file);
    }

    const bench::MachineLoad load;
    std::printf("Opening the scene editor at %d x %d over %d saved avatars (%d figures), %.1f MB of records\n", kWidth,
                kHeight, kAvatars, kFigures, static_cast<double>(recordBytes) / 1e6);
    std::printf("each case in a fresh process; the reference reads the same records and decodes with libpng on one thread\n");
    std::printf("%-46s %6s %8s %12s %12s %9s\n", "case", "slots", "pictures", "1st frame ms", "shown ms", "peak MB");
    print("app: no saved avatar", inChild([&] { return openEditor(empty, false); }));
    const Outcome app = inChild([&] { return openEditor(full, true); });
    print("app: 1000 saved avatars", app);
    const int onScreen = app.ok ? app.shown : 6;
    print("libpng, one thread: the pictures on screen", inChild([&] { return decodeSequentially(full, onScreen, false); }));
    print("libpng, one thread: all 1000 pictures kept", inChild([&] { return decodeSequentially(full, kAvatars, true); }));
    if (app.ok)
        std::printf("app: scrolling the whole strip, %d frames: %.1f ms (%d pictures bound at the end, %.1f MB of "
                    "textures held)\n",
                    kScrollSteps + 1, app.scrollMs, app.boundAfterScroll, app.textureMb);
    load.print();
    const bool met = app.ok && app.peakMb <= kMemoryGoalMb;
    std::printf("peak memory with 1000 avatars, opening and scroll: %.0f MB (goal: at most %.0f MB) %s\n", app.peakMb,
                kMemoryGoalMb, met ? "met" : "NOT MET");
    fs::remove_all(root);
    return met ? 0 : 2;
}
