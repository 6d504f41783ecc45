// The studio at a phone's 1080 x 1920 pixels, off-screen.
//
// 1. A frame change of playback with a heavy frame: 20 avatars with pictures of their own and 100
//    objects of each item kind. Goal: within one 16.7 ms frame on the interface thread. Printed
//    beside the same change with nothing made ahead (the pictures decoded during the change).
// 2. Opening the studio over 1000 movies (every file read and validated, the first frame's
//    thumbnail kept for each row): the time and peak memory of the studio's own listing, beside
//    the general record list that keeps every record, and of the whole screen load.
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "common/BenchApp.h"
#include "common/MachineLoad.h"
#include "common/ProcessFigures.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordStore.h"
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"
#include "studio/MovieFiles.h"
#include "studio/StudioController.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace bb;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

SSaveData heavyScene(int seed) {
    SSaveData s;
    s.Init(20, 100);
    s.SSceneImage = bench::drawnPicture(296, 296, seed, false);
    s.sSceneTitle = "Heavy " + std::to_string(seed);
    s.iBackgroundIndex = seed % 3;
    s.iCountAvatar = 20;
    for (int i = 0; i < 20; ++i) {
        (*s.SAvatarImage)[i] = bench::drawnPicture(360, 520, seed * 100 + i, true);
        (*s.iAvatarX)[i] = -450 + 45 * i;
        (*s.iAvatarY)[i] = -300 + 20 * i;
        (*s.iAvatarZ)[i] = i;
    }
    struct Kind {
        StringArray* codes;
        IntArray *x, *y, *z;
        std::int32_t* count;
        char letter;
        int zBase;
    };
    Kind kinds[] = {{&s.sEtc, &s.iEtcX, &s.iEtcY, &s.iEtcZ, &s.iCountEtc, 'D', 20},
                    {&s.sPet, &s.iPetX, &s.iPetY, &s.iPetZ, &s.iCountPet, 'E', 120},
                    {&s.sCartoon, &s.iCartoonX, &s.iCartoonY, &s.iCartoonZ, &s.iCountCartoon, 'F', 300},
                    {&s.sSpeechBubble, &s.iSpeechBubbleX, &s.iSpeechBubbleY, &s.iSpeechBubbleZ, &s.iCountSpeechBubble,
                     'G', 220},
                    {&s.sFont, &s.iFontX, &s.iFontY, &s.iFontZ, &s.iCountFont, 'H', 400}};
    for (Kind& k : kinds) {
        *k.count = 100;
        for (int i = 0; i < 100; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "%c%03d0", k.letter, 1 + i % 8);
            (**k.codes)[i] = code;
            (**k.x)[i] = -480 + (i % 10) * 100;
            (**k.y)[i] = -800 + (i / 10) * 170;
            (**k.z)[i] = k.zBase + i;
        }
    }
    for (int i = 0; i < 100; ++i) (*s.sSpeechBubbleText)[i] = "Hello " + std::to_string(i);
    return s;
}

std::unique_ptr<app::App> start(const std::filesystem::path& data) {
    app::AppOptions o = bench::headlessOptions(data, "02.Main");
    o.platform.languageTag = "en-US";
    return bench::startApp(o);
}

studio::StudioController& studioOf(app::App& app) { return bench::rootController<studio::StudioController>(app); }

void frameChange(const std::filesystem::path& work) {
    const auto data = work / "heavy";
    MovieData movie;
    movie.L_FrameData->add(heavyScene(1));
    movie.L_FrameData->add(heavyScene(2));
    movie.sMovieTitle = "Heavy";
    RecordFolder(data, "Movie").write(0, encode(movie));
    auto app = start(data);
    auto& engine = app->engine();
    engine.screens().loadNow("06.Studio");
    for (int i = 0; i < 3; ++i) engine.runFrame();
    studio::StudioController& studio = studioOf(*app);
    studio::PlaybackStage& stage = studio.stage();
    const FrameList& frames = *movie.L_FrameData;
    engine.runFrame();

    std::vector<double> ahead, inline_, drawAhead;
    for (int round = 0; round < 8; ++round) {
        const auto& next = frames[static_cast<std::size_t>(round % 2)];
        // As playback runs: the frame was prepared while the one before showed.
        stage.prepare(next);
        // The frame shows for a second at least: the pictures arrive over a few frames.
        for (int i = 0; i < 30 && (i < 3 || engine.pictures().pendingCount() > 0); ++i) engine.runFrame();
        auto t = Clock::now();
        stage.show(next);
        ahead.push_back(msSince(t));
        t = Clock::now();
        engine.runFrame();
        drawAhead.push_back(msSince(t));
        // The same change with nothing made ahead: every picture decoded during the change.
        stage.clear();
        engine.runFrame();
        t = Clock::now();
        stage.show(frames[static_cast<std::size_t>((round + 1) % 2)]);
        inline_.push_back(msSince(t));
        engine.runFrame();
        stage.clear();
        engine.runFrame();
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("\nFrame change, 20 avatars (360 x 520) and 100 objects of each item kind, 1080 x 1920:\n");
    std::printf("  %-44s %8.2f ms   (goal <= 16.7 ms on the interface thread)\n", "rebuild, pictures made ahead",
                median(ahead));
    std::printf("  %-44s %8.2f ms\n", "reference: rebuild decoding the pictures", median(inline_));
    std::printf("  %-44s %8.2f ms   (software renderer, off-screen)\n", "the frame drawn after the change",
                median(drawAhead));
}

void openThousand(const std::filesystem::path& work) {
    const auto data = work / "thousand";
    {
        RecordFolder folder(data, "Movie");
        for (int n = 0; n < 1000; ++n) {
            MovieData m;
            for (int f = 0; f < 3; ++f) {
                SSaveData s;
                s.Init(20, 100);
                s.SSceneImage = bench::drawnPicture(296, 296, n * 3 + f, false);
                s.iCountAvatar = 2;
                for (int a = 0; a < 2; ++a) (*s.SAvatarImage)[a] = bench::drawnPicture(120, 170, n * 7 + f * 2 + a, true);
                m.L_FrameData->add(std::move(s));
            }
            m.sMovieTitle = "Movie " + std::to_string(n);
            folder.write(n, encode(m));
        }
    }
    std::uintmax_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(data / "Movie")) bytes += e.file_size();
    std::printf("\nOpening the studio over 1000 movies (3 frames each, %.1f MB of files):\n", bytes / 1048576.0);

    // Each side runs in a process of its own, so that its peak memory is its own.
    auto measure = [](const char* name, const std::function<std::size_t()>& run) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            const long before = bench::statusKb("VmRSS");
            auto t = Clock::now();
            const std::size_t rows = run();
            const double result[3] = {msSince(t), static_cast<double>(bench::statusKb("VmHWM") - before), static_cast<double>(rows)};
            if (::write(fds[1], result, sizeof result) != sizeof result) ::_exit(1);
            ::_exit(0);
        }
        ::close(fds[1]);
        double result[3] = {0, 0, 0};
        const bool got = ::read(fds[0], result, sizeof result) == sizeof result;
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        if (!got) {
            std::printf("  %-44s failed\n", name);
            return;
        }
        std::printf("  %-44s %8.0f ms   peak +%6.1f MB   %.0f rows\n", name, result[0], result[1] / 1024.0, result[2]);
    };
    measure("the studio's listing (title and thumbnail)", [&] {
        studio::MovieFiles files(data);
        return files.list().size();
    });
    measure("reference: the general record list", [&] {
        RecordStore<MovieData> movies(data);
        return movies.list().size();
    });
    measure("the whole studio screen, to its first frame", [&] {
        auto app = start(data);
        auto& engine = app->engine();
        engine.runFrame();
        engine.screens().loadNow("06.Studio");
        engine.runFrame();
        return static_cast<std::size_t>(studioOf(*app).movieCount());
    });
}

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    const bb::bench::MachineLoad load;
    // "--frame" or "--open" runs one part alone.
    const std::string only = argc > 1 ? argv[1] : "";
    const auto work = std::filesystem::temp_directory_path() / ("bb-studio-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    if (only.empty() || only == "--open") openThousand(work);
    if (only.empty() || only == "--frame") frameChange(work);
    load.print();
    std::filesystem::remove_all(work);
    return 0;
}
