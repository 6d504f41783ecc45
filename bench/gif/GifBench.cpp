// The GIF recorder on a real scene at 1080 x 1920, side by side with ImageMagick and ffmpeg's
// two-pass palette on the same 40 frames: time, file size and PSNR against the source frames.
// Then the whole recording as the app runs it (wall time and peak extra memory) and the picture
// flow's read-back and PNG encode.
//
// The peers are not part of the build: apt-get install imagemagick ffmpeg. Without them their
// rows say so. Usage: gif_bench [--keep DIR] (DIR keeps the frames and the three GIFs).
#include "CaptureStage.h"
#include "GifReadBack.h"
#include "base/Files.h"
#include "common/ProcessFigures.h"
#include "base/Png.h"
#include "capture/GifRecorder.h"
#include "engine/Jobs.h"
#include "main/App.h"
#include "engine/ScriptDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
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

void addSceneItems(engine::Node& scene) {
    struct Item {
        const char* picture;
        const char* animation;
        float x, y, size;
    };
    const Item items[] = {
        {"Images/Scene/D/D0000", nullptr, -300, -450, 300}, {"Images/Scene/D/D0040", nullptr, 300, -500, 280},
        {"Images/Scene/E/E0000", nullptr, -250, 80, 320},   {"Images/Scene/F/F0010", nullptr, 280, 620, 260},
        {nullptr, "ImagesAni/E/E0161", 250, 50, 320},       {nullptr, "ImagesAni/F/F0181", -300, 650, 260},
    };
    for (const Item& it : items) {
        engine::Node& n = scene.createChild(it.picture ? it.picture : it.animation);
        n.setPosition(Vec2{it.x, it.y});
        n.setSize(Vec2{it.size, it.size});
        if (it.picture) {
            n.add<engine::Image>(it.picture);
        } else {
            n.add<engine::Image>();
            n.add<engine::FrameAnimation>(it.animation).play();
        }
    }
}

void printRows(const std::vector<Row>& rows) {
    std::printf("\n%-34s %10s %12s %10s  %s\n", "40 frames, 1080 x 1920", "time s", "size KiB", "PSNR dB", "");
    for (const Row& r : rows) {
        if (r.seconds < 0) {
            std::printf("%-34s %10s %12s %10s  %s\n", r.name.c_str(), "-", "-", "-", r.note.c_str());
        } else {
            std::printf("%-34s %10.2f %12.1f %10.2f  %s\n", r.name.c_str(), r.seconds, r.bytes / 1024.0, r.psnr,
                        r.note.c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path keep;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--keep") keep = argv[i + 1];
    const std::filesystem::path work = keep.empty() ? std::filesystem::temp_directory_path() /
                                                          ("bb-gif-bench-" + std::to_string(::getpid()))
                                                    : keep;
    std::filesystem::create_directories(work / "data");

    AppOptions options;
    options.platform.headless = true;
    options.platform.width = 1080;
    options.platform.height = 1920;
    options.platform.dataDir = work / "data";
    options.platform.languageTag = "en-US";
    options.firstScreen = "04.Scene";
    App app(options);
    if (!app.ok() || !app.start()) {
        std::cerr << "gif_bench: " << app.error() << "\n";
        return 1;
    }
    engine::ScriptDriver driver(app.engine());
    driver.frames(1);
    auto& stage = capture::test::CaptureStage::build(app.engine());
    addSceneItems(stage.scene());
    driver.frames(2);

    // The same four seconds of the scene without recording, so the recording's own share shows.
    {
        auto start = Clock::now();
        driver.frames(240);
        std::printf("Four seconds of the scene at 1080 x 1920 without recording: %.2f s wall\n", secondsSince(start));
    }
    // The whole recording as the app runs it: from the button to the saved message.
    {
        long before = bench::statusKb("VmRSS");
        bool peakReset = resetPeak();
        auto start = Clock::now();
        stage.capture().OnClickMovie();
        Clock::time_point recorded{};
        while (stage.capture().bMovie) {
            driver.frames(1);
            if (recorded == Clock::time_point{} && app.engine().time().realTime >= 4.0) recorded = Clock::now();
        }
        double total = secondsSince(start);
        double afterRecording = recorded == Clock::time_point{} ? 0 : secondsSince(recorded);
        long peak = bench::statusKb("VmHWM");
        std::printf("Recording in the app at 1080 x 1920 (off-screen, software renderer):\n");
        std::printf("  button to saved message   %.2f s wall (4 s of scene time), of which after the 4 s: %.2f s\n",
                    total, afterRecording);
        if (peakReset && before > 0 && peak > 0)
            std::printf("  peak extra memory         %.1f MB (goal <= 150 MB)\n", (peak - before) / 1024.0);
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

    std::vector<Row> rows;
    {
        // Ours, as the recorder runs it: frames handed over one by one to the jobs, then the file.
        Row r{"ours (libimagequant + giflib)"};
        double best = 1e9;
        std::vector<std::uint8_t> bytes;
        for (int run = 0; run < 3; ++run) {
            auto start = Clock::now();
            engine::Jobs jobs;
            capture::GifRecorder recorder(jobs, capture::RecorderSettings{1080, 1920, 10, 4, true});
            for (const Picture& f : frames) recorder.addFrame(f);
            std::optional<Result<std::vector<std::uint8_t>>> file;
            // The file arrives at the jobs' delivery point, which a frame would reach.
            for (;;) {
                jobs.deliver();
                if ((file = recorder.takeFile())) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            best = std::min(best, secondsSince(start));
            if (!*file) {
                std::cerr << "gif_bench: " << file->error().message << "\n";
                return 1;
            }
            bytes = std::move(file->value());
        }
        files::writeAtomic(work / "ours.gif", bytes);
        r.seconds = best;
        r.bytes = bytes.size();
        r.psnr = gifPsnr(bytes, frames, r.note);
        r.note += ", best of 3";
        rows.push_back(r);
    }
    auto peer = [&](const std::string& name, const std::string& tool, const std::vector<std::string>& commands,
                    const std::string& output) {
        Row r{name};
        if (!have(tool)) {
            r.note = tool + " not installed (apt-get install imagemagick ffmpeg)";
            rows.push_back(r);
            return;
        }
        auto start = Clock::now();
        for (const auto& c : commands) {
            if (std::system(("cd '" + work.string() + "' && " + c + " > /dev/null 2>&1").c_str()) != 0) {
                r.note = "failed: " + c;
                rows.push_back(r);
                return;
            }
        }
        r.seconds = secondsSince(start);
        auto bytes = files::readAll(work / output);
        if (!bytes) {
            r.note = "no output";
        } else {
            r.bytes = bytes->size();
            r.psnr = gifPsnr(*bytes, frames, r.note);
        }
        rows.push_back(r);
    };
    peer("ImageMagick -layers Optimize", "convert",
         {"convert -delay 10 -loop 0 f*.png -layers Optimize imagemagick.gif"}, "imagemagick.gif");
    peer("ffmpeg palettegen + paletteuse", "ffmpeg",
         {"ffmpeg -v error -y -framerate 10 -i f%02d.png -vf palettegen palette.png",
          "ffmpeg -v error -y -framerate 10 -i f%02d.png -i palette.png -lavfi paletteuse -loop 0 ffmpeg.gif"},
         "ffmpeg.gif");
    printRows(rows);
    if (rows.size() == 3 && rows[1].seconds > 0 && rows[2].seconds > 0) {
        std::printf("\nours vs ImageMagick: %.1fx faster; size vs the smaller peer: %.2fx; PSNR vs the better peer: %+.2f dB\n",
                    rows[1].seconds / rows[0].seconds,
                    static_cast<double>(rows[0].bytes) / static_cast<double>(std::min(rows[1].bytes, rows[2].bytes)),
                    rows[0].psnr - std::max(rows[1].psnr, rows[2].psnr));
    }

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
