// The video export as a program, for the benchmark's fresh processes, and a stopwatch for the
// peer's:
//   video_files memory OUT.mp4 LIST MUSIC    reads the pictures of LIST (PNG files with their
//       lengths, ffmpeg's concat list) into memory first, then times the export from memory to the
//       finished file as the studio makes it; prints "SECONDS PEAK_KB"
//   video_files stream OUT.mp4 LIST MUSIC    the export as the app runs it: one picture at a time
//       (decoded as it is needed, as the app renders one) handed to the recorder's worker queue;
//       prints "SECONDS PEAK_KB FILE_KB" (the peak resident size of the whole process, which holds
//       the finished file once, as the app does to save it)
//   video_files time COMMAND…                runs COMMAND as a process of its own (no shell) and
//       prints its wall time in seconds, process start included, and its peak resident size in kB
#include "base/Files.h"
#include "base/Png.h"
#include "capture/VideoEncoder.h"
#include "capture/VideoRecorder.h"
#include "common/ProcessFigures.h"
#include "engine/Jobs.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace bb;
using Clock = std::chrono::steady_clock;

struct Entry {
    std::filesystem::path file;
    int ms = 0;
};

/// "file 'NAME'" and "duration SECONDS" lines; the last file repeated without a duration (as the
/// concat demuxer wants it) is skipped.
std::vector<Entry> readList(const std::filesystem::path& list) {
    std::vector<Entry> out;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("file '", 0) == 0) {
            out.push_back({list.parent_path() / line.substr(6, line.size() - 7), 0});
        } else if (line.rfind("duration ", 0) == 0 && !out.empty()) {
            out.back().ms = static_cast<int>(std::stod(line.substr(9)) * 1000 + 0.5);
        }
    }
    while (!out.empty() && out.back().ms == 0) out.pop_back();
    return out;
}

Picture load(const std::filesystem::path& file) {
    auto bytes = files::readAll(file);
    if (!bytes) return {};
    auto picture = png::decode(*bytes);
    return picture ? std::move(*picture) : Picture{};
}

capture::VideoOptions optionsFor(const Picture& first, const std::vector<Entry>& entries, const char* music) {
    capture::VideoOptions o;
    o.width = first.width;
    o.height = first.height;
    o.music = music;
    for (const Entry& e : entries) o.totalMs += e.ms;
    return o;
}

int fromMemory(const char* out, const char* list, const char* music) {
    const auto entries = readList(list);
    std::vector<Picture> pictures;
    for (const Entry& e : entries) pictures.push_back(load(e.file));
    if (pictures.empty() || pictures.front().empty()) return 1;
    const auto start = Clock::now();
    auto encoder = capture::VideoEncoder::open(out, optionsFor(pictures.front(), entries, music));
    if (!encoder) {
        std::cerr << encoder.error().message << "\n";
        return 1;
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!(*encoder)->addFrame(pictures[i], entries[i].ms)) return 1;
    if (!(*encoder)->finish()) return 1;
    encoder->reset();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.4f %ld\n", seconds, bench::statusKb("VmHWM"));
    return 0;
}

int streamed(const char* out, const char* list, const char* music) {
    const auto entries = readList(list);
    if (entries.empty()) return 1;
    Picture first = load(entries.front().file);
    if (first.empty()) return 1;
    engine::Jobs jobs;
    const auto start = Clock::now();
    capture::VideoRecorder recorder(jobs, optionsFor(first, entries, music), static_cast<int>(entries.size()),
                                    std::filesystem::path(out).concat(".scratch"));
    first = {};
    for (const Entry& e : entries) recorder.addFrame(load(e.file), e.ms);
    auto file = recorder.waitForFile();
    if (!file || !files::writeAtomic(out, *file)) return 1;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.4f %ld %zu\n", seconds, bench::statusKb("VmHWM"), file->size() / 1024);
    return 0;
}

int timed(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return 1;
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
    std::printf("%.4f %ld\n", std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "memory" && argc == 5) return fromMemory(argv[2], argv[3], argv[4]);
    if (mode == "stream" && argc == 5) return streamed(argv[2], argv[3], argv[4]);
    if (mode == "time" && argc > 2) return timed(argc - 2, argv + 2);
    std::cerr << "usage: video_files memory|stream OUT.mp4 LIST MUSIC | video_files time COMMAND...\n";
    return 2;
}
