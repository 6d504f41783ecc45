// Backups of a full data folder, about 120 MB: 1000 avatars, 1000 scenes (each with its thumbnail
// and two avatar pictures) and 100 movies of 4 frames, with settings.
//
//   backup    backup::write against `zip -1 -r` on the same files (goal: at most 1.2 times as long)
//   restore   backup::restore into an empty folder against `unzip` of the same archive followed by
//             our decode of every record, as the restore checks them (goal: at most 1.5 times)
//   memory    the peak resident memory each of ours adds, in a fresh process (goal: under 100 MB)
//
// Each time is the median of three runs, on warm files. Run: build/<preset>/bench/backup/backup_bench
#include "common/FreshRuns.h"
#include "common/ProcessFigures.h"

#include "base/Files.h"
#include "core/records/Backup.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace bb;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kAvatars = 1000, kScenes = 1000, kMovies = 100, kFrames = 4;

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A few drawn pictures, shared by the records (each file still packs on its own).
struct Pictures {
    std::vector<std::string> avatars, thumbnails;
};

SSaveData sceneRecord(const Pictures& p, int i) {
    SSaveData s;
    s.Init(20, 100);
    s.sSceneTitle = "scene " + std::to_string(i);
    s.SSceneImage = p.thumbnails[static_cast<std::size_t>(i) % p.thumbnails.size()];
    s.iCountAvatar = 2;
    for (int a = 0; a < 2; ++a) {
        (*s.SAvatarImage)[static_cast<std::size_t>(a)] = p.avatars[static_cast<std::size_t>(i + a) % p.avatars.size()];
        (*s.iAvatarX)[static_cast<std::size_t>(a)] = 100 * a + i % 50;
    }
    s.iCountEtc = 3;
    for (int e = 0; e < 3; ++e) (*s.sEtc)[static_cast<std::size_t>(e)] = "Etc/Item" + std::to_string((i + e) % 40);
    return s;
}

void makeFolder(const fs::path& data) {
    Pictures p;
    for (int k = 0; k < 12; ++k) p.avatars.push_back(bench::drawnPicture(80, 140, k));
    for (int k = 0; k < 12; ++k) p.thumbnails.push_back(bench::drawnPicture(180, 180, 100 + k, false));
    auto put = [](const fs::path& file, const RecordBytes& bytes) {
        fs::create_directories(file.parent_path());
        if (!files::writeNew(file, bytes)) std::abort();
    };
    for (int i = 0; i < kAvatars; ++i) {
        ASaveData a;
        a.sFace = "Face" + std::to_string(i % 30);
        a.SAvatarImage = p.avatars[static_cast<std::size_t>(i) % p.avatars.size()];
        a.iColorHairIndex = i % 9;
        put(data / "Avatar" / std::to_string(i), encode(a));
    }
    for (int i = 0; i < kScenes; ++i) put(data / "Scene" / std::to_string(i), encode(sceneRecord(p, i)));
    for (int i = 0; i < kMovies; ++i) {
        MovieData m;
        m.sMovieTitle = "movie " + std::to_string(i);
        for (int f = 0; f < kFrames; ++f) m.L_FrameData->add(sceneRecord(p, i * kFrames + f));
        put(data / "Movie" / std::to_string(i), encode(m));
    }
    const std::string prefs = "bubblebloom-prefs 1\nlanguage i 0\n";
    put(data / "prefs.dat", RecordBytes(prefs.begin(), prefs.end()));
}

std::uintmax_t folderBytes(const fs::path& data) {
    std::uintmax_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file()) n += e.file_size();
    return n;
}

int shell(const std::string& command) { return std::system(command.c_str()); }

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// Our decode of every record of a data folder, as the restore checks each entry.
void decodeAll(const fs::path& data) {
    RecordFolder::Bytes buffer;
    for (const char* name : {"Avatar", "Scene", "Movie"}) {
        RecordFolder folder(data, name);
        for (int n : folder.numbers()) {
            if (!folder.read(n, buffer)) std::abort();
            if (!decodeAny(buffer)) std::abort();
        }
    }
}

// One of ours in this process (a fresh one, started by the parent): prints its time and the peak
// memory it added, in MB.
int child(const std::string& what, const fs::path& data, const fs::path& file) {
    const long before = bench::statusKb("VmRSS");
    const auto start = Clock::now();
    if (what == "backup") {
        fs::remove(file);
        if (!backup::write(data, file)) return 1;
    } else {
        fs::remove_all(data);
        fs::create_directories(data);
        if (backup::restore(data, file).outcome != backup::RestoreReport::Outcome::Restored) return 1;
    }
    const double took = seconds(start);
    std::printf("%.6f %.1f\n", took, static_cast<double>(bench::statusKb("VmHWM") - before) / 1024.0);
    return 0;
}

double median3(const std::function<double()>& run) {
    std::vector<double> t;
    for (int i = 0; i < 3; ++i) t.push_back(run());
    std::sort(t.begin(), t.end());
    return t[1];
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child") return child(argv[2], argv[3], argv[4]);
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path root = fs::temp_directory_path() / ("bb-backup-bench-" + std::to_string(::getpid()));
    const fs::path data = root / "data", ours = root / "ours.zip", theirs = root / "zip1.zip";
    fs::remove_all(root);
    std::printf("making the folder: %d avatars, %d scenes, %d movies of %d frames...\n", kAvatars, kScenes, kMovies,
                kFrames);
    makeFolder(data);
    std::printf("folder: %.1f MB in %d files\n\n", static_cast<double>(folderBytes(data)) / 1e6,
                kAvatars + kScenes + kMovies + 1);
    if (shell("which zip unzip > /dev/null") != 0) {
        std::printf("zip and unzip are needed (Debian's zip and unzip)\n");
        return 1;
    }
    // Warm the files once, as both sides then read them from memory.
    shell("cat " + q(data) + "/*/* > /dev/null");

    auto ourRun = [&](const std::string& what, const fs::path& folder) {
        auto figures = bench::medianOfFreshRuns(3, 2, [&](int) {
            return q(self) + " --child " + what + " " + q(folder) + " " + q(ours);
        });
        if (!figures) {
            std::printf("our %s failed\n", what.c_str());
            std::exit(1);
        }
        return *figures;
    };
    const auto backup = ourRun("backup", data);
    const double zip1 = median3([&] {
        fs::remove(theirs);
        const auto start = Clock::now();
        if (shell("cd " + q(data) + " && zip -1 -q -r " + q(theirs) + " Avatar Scene Movie prefs.dat") != 0) std::abort();
        return seconds(start);
    });

    const fs::path restored = root / "restored", unzipped = root / "unzipped";
    const auto restore = ourRun("restore", restored);
    const double unzipDecode = median3([&] {
        fs::remove_all(unzipped);
        fs::create_directories(unzipped);
        const auto start = Clock::now();
        if (shell("unzip -q " + q(theirs) + " -d " + q(unzipped)) != 0) std::abort();
        decodeAll(unzipped);
        return seconds(start);
    });

    auto line = [](const char* what, double oursS, double theirsS, const char* them, double goal) {
        const double ratio = oursS / theirsS;
        std::printf("%-8s ours %7.3f s   %-22s %7.3f s   ratio %.2f (goal <= %.1f: %s)\n", what, oursS, them, theirsS,
                    ratio, goal, ratio <= goal ? "met" : "NOT met");
    };
    std::printf("archive: ours %.1f MB, zip -1 %.1f MB\n", static_cast<double>(fs::file_size(ours)) / 1e6,
                static_cast<double>(fs::file_size(theirs)) / 1e6);
    line("backup", backup[0], zip1, "zip -1", 1.2);
    line("restore", restore[0], unzipDecode, "unzip + decode", 1.5);
    std::printf("memory   backup adds %.1f MB, restore adds %.1f MB (goal < 100 MB: %s)\n", backup[1], restore[1],
                backup[1] < 100 && restore[1] < 100 ? "met" : "NOT met");
    fs::remove_all(root);
    return 0;
}
