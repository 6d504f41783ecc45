// The GIF recorder on a real scene at 1080 x 1920, side by side with ImageMagick and ffmpeg on
// the same 40 frames, every encoder a fresh process started from the shell that writes a GIF
// file, the encoders in turn for several rounds, the median wall time of each; then each file's
// size and PSNR against the source frames. The peers read the 40 PNG files from disk, as they are
// usually run: `convert -delay 10 -loop 0 f*.png out.gif`, ffmpeg's one-pass palette (split,
// palettegen, paletteuse) and the same with its fast settings (a palette of the changes only,
// Bayer dithering, only the changed rectangle remapped). Ours (gif_files) is timed from the
// frames in memory, as the app has them read back from the renderer, to the file written; its
// whole process with the PNG decoding is shown beside it. Then the whole recording as the app
// runs it, at the pace of a 60 Hz screen with the jobs delivered as on screen: the wait from the
// recording's end to the saved message, and the peak extra memory; and the picture flow's
// read-back and PNG encode.
//
// The peers are not part of the build: apt-get install imagemagick ffmpeg. Without them their
// rows say so. Usage: gif_bench [--keep DIR] [--rounds N] [--without-imagemagick]
// (DIR keeps the frames and the GIFs; ImageMagick takes about a minute a round).
#include "CaptureStage.h"
#include "GifReadBack.h"
#include "base/Files.h"
#include "common/MachineLoad.h"
#include "common/ProcessFigures.h"
#include "common/SceneItems.h"
#include "base/Png.h"
#include "capture/GifRecorder.h"
#include "main/App.h"
#include "engine/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace bb;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

/// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
/// Resets the peak resident size to the current one (Linux 4.0 and later).
bool resetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out);
}

bool have(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

/// Rounds of the encoders in turn; each figure is the median of its rounds.
constexpr int kDefaultRounds = 3;
/// The goals against ffmpeg's one-pass palette, and for the wait after a recording.
constexpr double kSpeedGoal = 3.0;
constexpr double kWaitGoalSeconds = 1.0;

/// Runs a command through the shell; its standard output, or nothing when it failed.
std::optional<std::string> run(const std::string& command) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
    if (pclose(p) != 0) return std::nullopt;
    return out;
}

/// One encoder as a command run in the frames' folder, and what it measured.
struct Encoder {
    std::string name;
    std::string tool;    // the program that must be installed
    std::string command; // run in the frames' folder
    std::string output;
    std::vector<double> seconds;
    std::string missing; // why it is not run, when it is not
    bool ours = false;   // prints its own encode time (from memory); its process is timed too
    std::vector<double> processSeconds;
};

struct Row {
    std::string name;
    double seconds = -1;
    std::size_t bytes = 0;
    double psnr = 0;
    std::string note;
};

/// PSNR over all frames of a GIF against the sources, each source frame compared with what the
/// GIF shows at that frame's time (so a peer that merges equal frames is compared fairly).
double gifPsnr(const std::vector<std::uint8_t>& bytes, const std::vector<Picture>& sources, std::string& note) {
    capture::test::ReadGif gif = capture::test::readGif(bytes);
    if (!gif.error.empty() || gif.frames.empty()) {
        note = "unreadable: " + gif.error;
        return 0;
    }
    double sum = 0;
    std::size_t shown = 0;
    int start = 0;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const int t = static_cast<int>(k) * 10;
        while (shown + 1 < gif.frames.size() && start + std::max(1, gif.delays[shown]) <= t) {
            start += std::max(1, gif.delays[shown]);
            ++shown;
        }
        double p = capture::test::psnr(gif.frames[shown], sources[k]);
        sum += std::pow(10.0, -p / 10.0);
    }
    note = std::to_string(gif.frames.size()) + " frames";
    return 10.0 * std::log10(static_cast<double>(sources.size()) / sum);
}

void printRows(const std::vector<Row>& rows) {
    std::printf("%-44s %10s %12s %10s  %s\n", "40 frames, 1080 x 1920", "time s", "size KiB", "PSNR dB", "");
    for (const Row& r : rows) {
        if (r.seconds < 0) {
            std::printf("%-44s %10s %12s %10s  %s\n", r.name.c_str(), "-", "-", "-", r.note.c_str());
        } else {
            std::printf("%-44s %10.2f %12.1f %10.2f  %s\n", r.name.c_str(), r.seconds, r.bytes / 1024.0, r.psnr,
                        r.note.c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path keep;
    int rounds = kDefaultRounds;
    bool imageMagick = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (arg == "--rounds" && i + 1 < argc) rounds = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--without-imagemagick") imageMagick = false;
        else {
            std::cerr << "usage: gif_bench [--keep DIR] [--rounds N] [--without-imagemagick]\n";
            return 2;
        }
    }
    const std::filesystem::path work = keep.empty() ? std::filesystem::temp_directory_path() /
                                                          ("bb-gif-bench-" + std::to_string(::getpid()))
                                                    : keep;
    std::filesystem::create_directories(work / "data");

    app::AppOptions options;
    options.platform.headless = true;
    options.platform.width = 1080;
    options.platform.height = 1920;
    options.platform.dataDir = work / "data";
    options.platform.languageTag = "en-US";
    options.firstScreen = "04.Scene";
    app::App app(options);
    if (!app.ok() || !app.start()) {
        std::cerr << "gif_bench: " << app.error() << "\n";
        return 1;
    }
    engine::ScriptDriver driver(app.engine());
    driver.frames(1);
    auto& stage = capture::test::CaptureStage::build(app.engine());
    bench::addSceneItems(stage.scene());
    driver.frames(2);

    // The same four seconds of the scene without recording, so the recording's own share shows.
    {
        auto start = Clock::now();
        driver.frames(240);
        std::printf("Four seconds of the scene at 1080 x 1920 without recording: %.2f s wall\n", secondsSince(start));
    }
    // The whole recording as the app runs it on a screen: frames at the pace of a 60 Hz display
    // and the jobs delivered as they are done, never waited for by the frame (off-screen the
    // frame would wait for them, to repeat exactly). From the button to the saved message, and
    // the part of it after the recording's four seconds, which is what the child waits for.
    double waitAfterRecording = -1;
    {
        app.engine().jobs().setOffScreen(false);
        long before = bench::statusKb("VmRSS");
        bool peakReset = resetPeak();
        const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
        auto start = Clock::now();
        auto due = start;
        stage.capture().onClickMovie();
        driver.frames(1);
        // The recording's clock starts at the end of the frame after the button.
        const double recordingStart = app.engine().time().realTime;
        Clock::time_point recorded{};
        std::vector<double> frameMs;
        while (stage.capture().movieInProgress()) {
            due += frameTime;
            std::this_thread::sleep_until(due);
            const auto frameStart = Clock::now();
            driver.frames(1);
            frameMs.push_back(secondsSince(frameStart) * 1000);
            if (recorded == Clock::time_point{} && app.engine().time().realTime - recordingStart >= 4.0 - 1e-6)
                recorded = Clock::now();
        }
        const double total = secondsSince(start);
        waitAfterRecording = recorded == Clock::time_point{} ? 0 : secondsSince(recorded);
        long peak = bench::statusKb("VmHWM");
        app.engine().jobs().setOffScreen(true);
        std::printf("Recording in the app at 1080 x 1920 (paced to 60 Hz, jobs as on screen, software renderer):\n");
        std::printf("  button to saved message   %.2f s wall (4 s of recording), of which after the 4 s: %.3f s "
                    "(goal <= %.1f s: %s)\n",
                    total, waitAfterRecording, kWaitGoalSeconds, waitAfterRecording <= kWaitGoalSeconds ? "PASS" : "MISS");
        std::sort(frameMs.begin(), frameMs.end());
        if (!frameMs.empty())
            std::printf("  the interface's frames    median %.1f ms, slowest %.1f ms (the recorded ones render the "
                        "scene camera once more)\n",
                        frameMs[frameMs.size() / 2], frameMs.back());
        if (peakReset && before > 0 && peak > 0)
            std::printf("  peak extra memory         %.1f MB (goal <= 150 MB: %s)\n", (peak - before) / 1024.0,
                        (peak - before) / 1024.0 <= 150 ? "PASS" : "MISS");
        else
            std::printf("  peak extra memory         not measurable here (needs /proc/self/clear_refs)\n");
    }

    // The same 40 frames for everybody: the scene camera every tenth of a second.
    std::vector<Picture> frames;
    for (int i = 0; i < 40; ++i) {
        frames.push_back(stage.renderSceneCamera());
        driver.frames(6);
    }
    for (int i = 0; i < 40; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%02d.png", i);
        auto png = png::encode(frames[i]);
        if (!png || !files::writeAtomic(work / name, *png)) {
            std::cerr << "gif_bench: cannot write the frames into " << work << "\n";
            return 1;
        }
    }

    // Every encoder from the same 40 PNG files on disk to a GIF file on disk, as a process.
    const std::string gifFiles =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "gif_files").string();
    std::vector<Encoder> encoders = {
        {"ours, from memory (gif_files)", gifFiles, "'" + gifFiles + "' ours.gif 10 f*.png", "ours.gif"},
        {"ImageMagick convert", "convert", "convert -delay 10 -loop 0 f*.png imagemagick.gif", "imagemagick.gif"},
        {"ffmpeg one-pass palettegen + paletteuse", "ffmpeg",
         "ffmpeg -v error -y -framerate 10 -i f%02d.png -filter_complex "
         "'[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse' -loop 0 ffmpeg.gif",
         "ffmpeg.gif"},
        {"ffmpeg fast: stats diff, bayer, diff rectangle", "ffmpeg",
         "ffmpeg -v error -y -framerate 10 -i f%02d.png -filter_complex "
         "'[0:v]split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=5:"
         "diff_mode=rectangle' -loop 0 ffmpeg-fast.gif",
         "ffmpeg-fast.gif"},
    };
    encoders[0].ours = true;
    if (!imageMagick) encoders[1].missing = "left out (--without-imagemagick)";
    for (Encoder& e : encoders)
        if (e.missing.empty() && !have(e.tool))
            e.missing = e.tool + " is not installed (apt-get install imagemagick ffmpeg); skipped";
    const bench::MachineLoad load;
    for (int round = 0; round < rounds; ++round) {
        for (Encoder& e : encoders) {
            if (!e.missing.empty()) continue;
            auto start = Clock::now();
            auto out = run("cd '" + work.string() + "' && " + e.command + " 2> /dev/null");
            const double process = secondsSince(start);
            if (!out) {
                e.missing = "failed: " + e.command;
                continue;
            }
            if (e.ours) {
                double encode = -1;
                if (std::sscanf(out->c_str(), "encode %lf", &encode) != 1) {
                    e.missing = "printed no encode time: " + e.command;
                    continue;
                }
                e.seconds.push_back(encode);
                e.processSeconds.push_back(process);
            } else {
                e.seconds.push_back(process);
            }
        }
    }
    std::vector<Row> rows;
    for (Encoder& e : encoders) {
        Row r{e.name};
        if (!e.missing.empty()) {
            r.note = e.missing;
        } else if (auto bytes = files::readAll(work / e.output); !bytes) {
            r.note = "no output";
        } else {
            std::sort(e.seconds.begin(), e.seconds.end());
            r.seconds = e.seconds[e.seconds.size() / 2];
            r.bytes = bytes->size();
            r.psnr = gifPsnr(*bytes, frames, r.note);
            if (e.ours) {
                std::sort(e.processSeconds.begin(), e.processSeconds.end());
                r.note += "; its whole process with the PNG decoding " +
                          std::to_string(e.processSeconds[e.processSeconds.size() / 2]).substr(0, 4) + " s";
            }
        }
        rows.push_back(r);
    }
    std::printf("\nEach encoder: a fresh process from the shell, a GIF file out (the peers from 40 PNG files, ours "
                "from the frames in memory); median of %d rounds, the encoders in turn\n", rounds);
    printRows(rows);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[0].seconds <= 0 || rows[i].seconds <= 0) continue;
        std::printf("ours vs %s: %.2fx the speed, %.2fx the size, %+.2f dB PSNR\n", rows[i].name.c_str(),
                    rows[i].seconds / rows[0].seconds,
                    static_cast<double>(rows[0].bytes) / static_cast<double>(rows[i].bytes), rows[0].psnr - rows[i].psnr);
    }
    if (rows[0].seconds > 0 && rows[2].seconds > 0) {
        const double speed = rows[2].seconds / rows[0].seconds;
        const bool met = speed >= kSpeedGoal && rows[0].psnr >= rows[2].psnr && rows[0].bytes <= rows[2].bytes;
        std::printf("goal against ffmpeg's one-pass palette: >= %.0fx the speed at no lower PSNR and no larger size: "
                    "%.2fx, %+.2f dB, %.2fx the size: %s\n",
                    kSpeedGoal, speed, rows[0].psnr - rows[2].psnr,
                    static_cast<double>(rows[0].bytes) / static_cast<double>(rows[2].bytes), met ? "PASS" : "MISS");
    }
    std::printf("the commands, each run in the frames' folder:\n");
    for (const Encoder& e : encoders) std::printf("  %s\n", e.command.c_str());
    load.print();

    // The picture flow's own costs at this size: the window read back, then the PNG.
    {
        double readBest = 1e9, encodeBest = 1e9;
        std::size_t pngBytes = 0;
        for (int run = 0; run < 5; ++run) {
            driver.frames(1);
            auto t0 = Clock::now();
            Picture shot = app.engine().readWindow();
            readBest = std::min(readBest, secondsSince(t0));
            auto t1 = Clock::now();
            auto png = png::encode(shot);
            encodeBest = std::min(encodeBest, secondsSince(t1));
            pngBytes = png ? png->size() : 0;
        }
        std::printf("\nPicture at 1080 x 1920: read-back %.1f ms, PNG encode %.1f ms (%.0f KiB), best of 5\n",
                    readBest * 1000, encodeBest * 1000, pngBytes / 1024.0);
    }
    if (keep.empty()) std::filesystem::remove_all(work);
    return 0;
}
