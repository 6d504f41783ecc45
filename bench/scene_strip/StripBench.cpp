// Opening the scene editor with 1000 saved avatars, off-screen at a phone's 1080 x 1920 pixels:
// the time from asking for the screen to its first frame, the time until the strip's pictures
// show, and the peak memory of the whole app (goal: at most 400 MB).
//
// Each case runs in a process of its own, so the peak memory is that case's alone. Printed side
// by side in the same run:
//   - the editor with no saved avatar (what the screen costs by itself);
//   - the editor with 1000 avatars (the strip as the app runs it);
//   - one thread: the same 1000 records read and the pictures the strip shows first (the newest
//     six) decoded one after the other on the calling thread, without the app around them;
//   - the reference: the same 1000 records read and every picture decoded and kept, as a strip
//     that held a decoded picture per avatar would have to.
// The avatar is a real one: the avatar editor saves its starting figure at this size first, and
// the 1000 files are copies of that file.
#include "avatar/AvatarController.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "core/Singleton.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "main/App.h"
#include "scene/AvatarStripController.h"
#include "scene/SceneController.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

using namespace bb;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAvatars = 1000;
constexpr int kWidth = 1080, kHeight = 1920;

struct Outcome {
    double firstFrameMs = 0;
    double picturesMs = 0;
    double peakMb = 0;
    int slots = 0;
    int ok = 0;
};

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

std::unique_ptr<App> boot(const fs::path& data, const char* screen) {
    AppOptions o;
    o.platform.headless = true;
    o.platform.width = kWidth;
    o.platform.height = kHeight;
    o.platform.dataDir = data;
    o.firstScreen = screen;
    auto app = std::make_unique<App>(o);
    if (!app->ok() || !app->start()) {
        std::fprintf(stderr, "the app does not start: %s\n", app->error().c_str());
        std::exit(1);
    }
    return app;
}

/// The avatar editor saves its starting figure as avatar 0 of `data`.
void saveOneAvatar(const fs::path& data) {
    auto app = boot(data, "05.Avatar");
    auto& engine = app->engine();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    auto* editor = engine.screens().activeScreen()->root().find("GO_Root")->get<AvatarController>();
    if (!editor) std::exit(1);
    editor->iEditIndex = 0;
    editor->SaveData();
    for (int i = 0; i < 120 && !fs::exists(data / "Avatar" / "0"); ++i) engine.runFrame();
    if (!fs::exists(data / "Avatar" / "0")) {
        std::fprintf(stderr, "the avatar editor saved nothing\n");
        std::exit(1);
    }
}

/// Opens the scene editor on the avatars of `data` and measures it.
Outcome openEditor(const fs::path& data) {
    auto app = boot(data, "02.Main");
    auto& engine = app->engine();
    for (int i = 0; i < 3; ++i) engine.runFrame();
    Singleton::instance->SetSTutorial(false);
    Outcome out;
    const auto t0 = Clock::now();
    if (!engine.screens().loadNow("04.Scene")) std::exit(1);
    engine.runFrame();
    out.firstFrameMs = msSince(t0);
    auto* scene = engine.screens().activeScreen()->root().find("GO_Root")->get<SceneController>();
    auto* strip = scene ? dynamic_cast<AvatarStripController*>(scene->AS_Strip) : nullptr;
    if (!strip) std::exit(1);
    out.slots = strip->iAvatarCount;
    // Until every slot that holds a picture shows it.
    for (int i = 0; i < 600; ++i) {
        bool all = true;
        for (int j = 0; j < strip->iAvatarCount; ++j)
            if (strip->bound(j) && !strip->thumbnail(j)->pictureReady()) all = false;
        if (all) break;
        engine.runFrame();
    }
    out.picturesMs = msSince(t0);
    out.peakMb = peakMb();
    out.ok = 1;
    return out;
}

/// Every record read on this thread; the pictures of the newest `decoded` decoded and kept.
Outcome decodeSequentially(const fs::path& data, int decoded) {
    Outcome out;
    RecordFolder folder(data, "Avatar");
    std::vector<std::string> texts;
    std::vector<Picture> pictures;
    const auto t0 = Clock::now();
    const int n = folder.count();
    for (int j = 0; j < n; ++j) {
        auto bytes = folder.read(j);
        auto record = bytes ? decodeAvatar(*bytes) : Result<ASaveData>(Error{"unreadable"});
        if (!record || !record->SAvatarImage) continue;
        texts.push_back(std::move(*record->SAvatarImage));
    }
    out.firstFrameMs = msSince(t0);
    for (int j = static_cast<int>(texts.size()) - 1; j >= 0 && j >= static_cast<int>(texts.size()) - decoded; --j) {
        auto png = base64::decode(texts[static_cast<std::size_t>(j)]);
        auto picture = png ? png::decode(*png) : Result<Picture>(Error{"no png"});
        if (picture) pictures.push_back(std::move(*picture));
    }
    out.picturesMs = msSince(t0);
    out.slots = static_cast<int>(texts.size());
    out.peakMb = peakMb();
    out.ok = 1;
    return out;
}

/// Runs `fn` in a child process and brings back what it measured.
template <typename Fn>
Outcome inChild(Fn fn) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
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
        std::printf("%-44s failed\n", what);
        return;
    }
    std::printf("%-44s %6d %12.1f %14.1f %10.1f\n", what, o.slots, o.firstFrameMs, o.picturesMs, o.peakMb);
}

} // namespace

int main() {
    log::setQuiet(true);
    const fs::path root = fs::temp_directory_path() / ("bb_strip_bench_" + std::to_string(getpid()));
    const fs::path empty = root / "empty", full = root / "full";
    fs::remove_all(root);
    fs::create_directories(empty);
    if (inChild([&] {
            saveOneAvatar(full);
            return Outcome{.ok = 1};
        }).ok == 0)
        return 1;
    for (int j = 1; j < kAvatars; ++j) fs::copy_file(full / "Avatar" / "0", full / "Avatar" / std::to_string(j));
    const auto fileBytes = fs::file_size(full / "Avatar" / "0");

    std::printf("Opening the scene editor at %d x %d, one avatar file %.0f KB\n", kWidth, kHeight,
                static_cast<double>(fileBytes) / 1024.0);
    std::printf("%-44s %6s %12s %14s %10s\n", "case", "slots", "1st frame ms", "pictures ms", "peak MB");
    print("no saved avatar", inChild([&] { return openEditor(empty); }));
    print("1000 saved avatars", inChild([&] { return openEditor(full); }));
    print("one thread: 1000 records, newest 6 decoded", inChild([&] { return decodeSequentially(full, 6); }));
    print("reference: 1000 records, every picture kept", inChild([&] { return decodeSequentially(full, kAvatars); }));
    std::printf("goal: peak memory with 1000 avatars at most 400 MB\n");
    fs::remove_all(root);
    return 0;
}
