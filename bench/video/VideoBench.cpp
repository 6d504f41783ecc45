// The studio's video export against the ffmpeg command line on the same pictures: a 30-frame
// movie of a real scene at 1080 x 1920 (fade on, 2 s a frame: 361 pictures with the curtain),
// H.264 by libx264 with the same preset, CRF and GOP, no B-frames, yuv420p, AAC at 128 kb/s of
// the studio's music faded out over the last 1.5 s, the index at the front. Ours runs from the
// pictures in memory to the finished file; ffmpeg from the same pictures as PNG files on disk
// (its concat list gives each its length) to its file, its process start included. Both are
// fresh processes, in turn (A B A B …), and the median of the rounds is kept. Then each file's
// size and its PSNR and SSIM against the source pictures, by ffmpeg's own psnr and ssim filters,
// and the peak resident memory of the export as the app runs it (one picture at a time through
// the recorder's queue) for a 30- and a 120-frame movie.
//
// ffmpeg is not part of the build: apt-get install ffmpeg. Usage: video_bench [--keep DIR]
// [--rounds N].
#include "CaptureStage.h"
#include "base/Files.h"
#include "base/Png.h"
#include "capture/VideoExport.h"
#include "common/FreshRuns.h"
#include "common/MachineLoad.h"
#include "common/SceneItems.h"
#include "engine/ScriptDriver.h"
#include "main/App.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace bb;

constexpr int kSceneCount = 30;
constexpr int kFrameMs = 2000;
constexpr int kFadeOutMs = 1500;

/// The picture under the black curtain at `opacity`, as the studio lays it over the scene.
Picture underCurtain(const Picture& scene, float opacity) {
    Picture out = scene;
    const float keep = 1 - opacity;
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) out.rgba[i + c] = static_cast<std::uint8_t>(std::lround(out.rgba[i + c] * keep));
    return out;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
    return out;
}

struct Quality {
    double psnr = 0, ssim = 0;
};

/// ffmpeg's PSNR (average, dB) and SSIM (All) of `video` against the pictures of `list`, compared
/// in `format`: "gbrp" against the source pictures as they are (RGB), "yuv420p" against ffmpeg's
/// own conversion of them.
Quality quality(const std::filesystem::path& video, const std::filesystem::path& list, const std::string& format) {
    const std::string inputs = "ffmpeg -hide_banner -nostats -i " + quoted(video.string()) +
                               " -f concat -safe 0 -i " + quoted(list.string());
    // Picture by picture in order: the concat reader rounds the lengths to its own clock, so
    // matching by time would pair a curtain picture with its neighbour.
    const std::string each = "settb=1/30,setpts=N,format=" + format;
    const std::string paired = "[0:v]" + each + "[a];[1:v]" + each + "[b];[a][b]";
    const std::string p = run(inputs + " -lavfi '" + paired + "psnr' -f null -");
    const std::string s = run(inputs + " -lavfi '" + paired + "ssim' -f null -");
    std::smatch m;
    Quality q;
    if (std::regex_search(p, m, std::regex("average:([0-9.]+|inf)"))) q.psnr = m[1] == "inf" ? 99 : std::stod(m[1]);
    if (std::regex_search(s, m, std::regex("All:([0-9.]+)"))) q.ssim = std::stod(m[1]);
    return q;
}

/// Writes the concat list of a movie of `frames` frames (scene k % 30), naming one PNG per
/// scene and curtain, each written once.
std::filesystem::path writeMovie(const std::filesystem::path& work, int frames, const std::vector<Picture>& scenes,
                                 std::map<std::string, bool>& written) {
    const auto steps = capture::videoSteps(std::vector<int>(static_cast<std::size_t>(frames), kFrameMs), true);
    const auto list = work / ("movie" + std::to_string(frames) + ".txt");
    std::ofstream out(list);
    std::string last;
    for (const capture::VideoStep& step : steps) {
        const int scene = step.frame % kSceneCount;
        const int curtain = static_cast<int>(std::lround(step.curtain * 6));
        char name[48];
        std::snprintf(name, sizeof name, "s%02d_c%d.png", scene, curtain);
        if (!written[name]) {
            auto png = png::encode(underCurtain(scenes[static_cast<std::size_t>(scene)], step.curtain));
            if (!png || !files::writeAtomic(work / name, *png)) return {};
            written[name] = true;
        }
        out << "file '" << name << "'\nduration " << step.ms / 1000.0 << "\n";
        last = name;
    }
    // The concat reader takes the last length only when the file is named once more.
    out << "file '" << last << "'\n";
    return list;
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path keep;
    int rounds = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--keep") keep = argv[i + 1];
        if (std::string(argv[i]) == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::filesystem::path work = keep.empty() ? std::filesystem::temp_directory_path() /
                                                          ("bb-video-bench-" + std::to_string(::getpid()))
                                                    : keep;
    std::filesystem::create_directories(work / "data");
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) {
        std::printf("ffmpeg is not installed (apt-get install ffmpeg): nothing to compare with\n");
        return 0;
    }

    app::AppOptions options;
    options.platform.headless = true;
    options.platform.width = 1080;
    options.platform.height = 1920;
    options.platform.dataDir = work / "data";
    options.platform.languageTag = "en-US";
    options.firstScreen = "04.Scene";
    app::App app(options);
    if (!app.ok() || !app.start()) {
        std::cerr << "video_bench: " << app.error() << "\n";
        return 1;
    }
    engine::ScriptDriver driver(app.engine());
    driver.frames(1);
    auto& stage = capture::test::CaptureStage::build(app.engine());
    bench::addSceneItems(stage.scene());
    driver.frames(2);
    const auto music = app.engine().assets().soundPath("Music/Scene");
    if (!music) {
        std::cerr << "video_bench: the studio's music is missing\n";
        return 1;
    }
    // Thirty scenes, the animated items a little further on in each.
    std::vector<Picture> scenes;
    for (int i = 0; i < kSceneCount; ++i) {
        scenes.push_back(stage.renderSceneCamera());
        driver.frames(7);
    }
    std::map<std::string, bool> written;
    const auto list30 = writeMovie(work, 30, scenes, written);
    const auto list120 = writeMovie(work, 120, scenes, written);
    if (list30.empty() || list120.empty()) {
        std::cerr << "video_bench: cannot write the pictures into " << work << "\n";
        return 1;
    }
    const int pictures30 = static_cast<int>(capture::videoSteps(std::vector<int>(30, kFrameMs), true).size());
    const int totalMs = 30 * kFrameMs;

    const std::string tool = (std::filesystem::canonical("/proc/self/exe").parent_path() / "video_files").string();
    const std::string ours = (work / "ours.mp4").string();
    const std::string peer = (work / "ffmpeg.mp4").string();
    char fade[64];
    std::snprintf(fade, sizeof fade, "afade=t=out:st=%.3f:d=%.3f", (totalMs - kFadeOutMs) / 1000.0, kFadeOutMs / 1000.0);
    const std::string peerCommand =
        "ffmpeg -v error -y -f concat -safe 0 -i " + quoted(list30.string()) + " -stream_loop -1 -i " +
        quoted(music->string()) + " -map 0:v -map 1:a -c:v libx264 -preset veryfast -crf 23 -g 60 -bf 0 " +
        "-pix_fmt yuv420p -fps_mode passthrough -c:a aac -b:a 128k -ac 2 -ar 44100 -af " + fade + " -t " +
        std::to_string(totalMs / 1000.0) + " -movflags +faststart " + quoted(peer);

    const bench::MachineLoad load;
    auto medians = bench::medianOfAlternatingRuns(
        rounds, {bench::FreshCase{[&](int) {
                                      return quoted(tool) + " memory " + quoted(ours) + " " + quoted(list30.string()) +
                                             " " + quoted(music->string());
                                  },
                                  2},
                 bench::FreshCase{[&](int) { return quoted(tool) + " time " + peerCommand; }, 2}});
    if (!medians) {
        std::cerr << "video_bench: a run failed; the peer's command was:\n  " << peerCommand << "\n";
        return 1;
    }
    const double oursSeconds = (*medians)[0][0];
    const double peerSeconds = (*medians)[1][0];
    const auto oursBytes = std::filesystem::file_size(ours);
    const auto peerBytes = std::filesystem::file_size(peer);
    const Quality oursRgb = quality(ours, list30, "gbrp"), peerRgb = quality(peer, list30, "gbrp");
    const Quality oursYuv = quality(ours, list30, "yuv420p"), peerYuv = quality(peer, list30, "yuv420p");
    const double oursPsnr = oursRgb.psnr, oursSsim = oursRgb.ssim, peerPsnr = peerRgb.psnr, peerSsim = peerRgb.ssim;

    std::printf("A 30-frame movie at 1080 x 1920, fade on, 2 s a frame: %d pictures, %d s with music\n", pictures30,
                totalMs / 1000);
    std::printf("libx264 veryfast CRF 23, GOP 60, no B-frames, yuv420p; AAC 128 kb/s; +faststart. Median of %d "
                "rounds, fresh processes in turn\n\n", rounds);
    std::printf("%-52s %9s %10s %9s %8s %9s\n", "", "time s", "size KiB", "PSNR dB", "SSIM", "peak MB");
    std::printf("%-52s %9.2f %10.1f %9.2f %8.4f %9.1f\n", "ours: pictures in memory to the MP4 file", oursSeconds,
                oursBytes / 1024.0, oursPsnr, oursSsim, (*medians)[0][1] / 1024.0);
    std::printf("%-52s %9.2f %10.1f %9.2f %8.4f %9.1f\n", "ffmpeg: PNG files on disk to the MP4 file, process",
                peerSeconds, peerBytes / 1024.0, peerPsnr, peerSsim, (*medians)[1][1] / 1024.0);
    std::printf("(PSNR and SSIM against the source pictures in RGB; our peak holds the %d pictures in memory, which "
                "the timing starts from)\n", pictures30);
    std::printf("against ffmpeg's own 4:2:0 conversion of the sources instead: ours %.2f dB / %.4f, ffmpeg %.2f dB / "
                "%.4f (ffmpeg's chroma is its own conversion's)\n", oursYuv.psnr, oursYuv.ssim, peerYuv.psnr,
                peerYuv.ssim);
    const double speed = peerSeconds / oursSeconds;
    std::printf("\nspeed %.2fx ffmpeg's (goal >= 3x): %s\n", speed, speed >= 3 ? "PASS" : "MISS");
    std::printf("quality: PSNR %+.2f dB, SSIM %+.4f against ffmpeg's (goal: not below): %s\n", oursPsnr - peerPsnr,
                oursSsim - peerSsim, oursPsnr >= peerPsnr && oursSsim >= peerSsim ? "PASS" : "MISS");
    std::printf("size %.3fx ffmpeg's (goal <= 1): %s\n", static_cast<double>(oursBytes) / static_cast<double>(peerBytes),
                oursBytes <= peerBytes ? "PASS" : "MISS");

    // Memory as the app exports: one picture at a time through the recorder's queue.
    std::printf("\nPeak resident memory of the export as the app runs it (one picture at a time, at most three "
                "waiting):\n");
    long peaks[2] = {0, 0}, fileKb[2] = {0, 0};
    const std::filesystem::path lists[2] = {list30, list120};
    for (int i = 0; i < 2; ++i) {
        const std::string out = run(quoted(tool) + " stream " + quoted((work / "stream.mp4").string()) + " " +
                                    quoted(lists[i].string()) + " " + quoted(music->string()));
        double seconds = 0;
        std::istringstream(out) >> seconds >> peaks[i] >> fileKb[i];
        std::printf("  %3d frames: %.1f MB peak (the finished file %.1f MB of it), %.2f s\n", i == 0 ? 30 : 120,
                    peaks[i] / 1024.0, fileKb[i] / 1024.0, seconds);
    }
    // Beyond the finished file, which is held once to be saved, nothing may grow with the movie.
    const double frameMb = 1080.0 * 1920 * 4 / (1024 * 1024);
    const double growth = ((peaks[1] - fileKb[1]) - (peaks[0] - fileKb[0])) / 1024.0;
    std::printf("  beside the file, 120 frames take %+.1f MB over 30 (one picture is %.1f MB): %s\n", growth, frameMb,
                growth < 2 * frameMb ? "bounded, PASS" : "grows, MISS");
    std::printf("\nthe peer's command:\n  %s\n", peerCommand.c_str());
    load.print();
    if (keep.empty()) std::filesystem::remove_all(work);
    return 0;
}
