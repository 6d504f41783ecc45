// Encode and decode of record files, side by side with mono's BinaryFormatter on the same bytes:
// an avatar-sized record (18 KB), a large scene (1 MB) and a movie of 1000 small frames; the large
// scene also read from its file and decoded, as a screen that opens a saved scene does; each
// record also decoded into one record kept from decode to decode, as a listing checks its files
// (decodeInto, in the room the last decode left); ten such scenes listed with the record layer's
// list rule, whole, and as the save/load window lists them (rows of a title and a thumbnail, each
// file decoded into the thread's listing record); Base64 both ways on 1 MB beside mono's Convert;
// and the crafted files that cost the decoder the most for their size, with their decode time and
// peak memory per megabyte next to those of the real records.
//
// The allocator is the app's: no tuning. Every case runs in a process of its own on both sides,
// started anew (this program runs itself again for each case, so nothing an earlier case or the
// making of the inputs left in the allocator is inherited). Each case runs twice: in a fresh
// process that holds only its input (and, to encode, the record decoded once from it), and after
// the real app has started (off-screen, at its menu, still up while the case runs). The two can
// differ because of glibc's default thresholds: in a fresh process, freeing a read buffer and a
// decoded scene can leave more than the trim threshold free at the top of the heap, which goes
// back to the kernel, and the next read faults it in again; a process that has let go of a larger
// block (the app's start-up releases full-screen pictures) keeps that much for reuse. Every case
// reports its page faults per operation, and the load of the machine is printed with the table.
// Memory of the crafted files is counted by this program's own operator new (a relaxed counter per
// allocation), in the parent only.
//
// Last, files that claim more than the app could have made (a movie of 100 000 frames of one
// scene, megabyte titles and bubble texts, twenty avatar pictures of 4096 x 4096) are opened as
// a child opens them, beside an ordinary file of the same kind: the real app, off-screen at
// phone size, each file in a fresh process of its own started from its screen (median of five):
// a movie opened in the movie editor, a scene listed in the save/load window and loaded into
// the editor. Time from the first tap until the screen stands, and the memory it took: the most
// held through operator new, and the growth of the process's peak resident memory.
#include "HostileFiles.h"
#include "common/BenchApp.h"
#include "common/FreshRuns.h"
#include "common/ProcessFigures.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordStore.h"
#include "engine/ScriptDriver.h"
#include "storage/SceneListLoader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// Bytes held through operator new now, and the most since the last reset. Only the table of
// crafted files reads them; a process that runs a timed case turns the counting off before it
// starts anything, so that its allocations cost what they cost in the app.
std::atomic<std::size_t> g_held{0}, g_peak{0};
bool g_counting = true;

void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (!g_counting) return p;
    std::size_t now = g_held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    if (now > g_peak.load(std::memory_order_relaxed)) g_peak.store(now, std::memory_order_relaxed);
    return p;
}
void release(void* p) {
    if (!p) return;
    if (g_counting) g_held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace {

// A real picture text of about `n` characters: a PNG of noise (which does not compress, as the
// pixels of a drawn figure barely do at these sizes), carried as Base64.
std::string base64Like(std::mt19937& rng, std::size_t n) {
    const int side = std::max(1, static_cast<int>(std::sqrt(double(n) * 3 / 4 / 4)));
    Picture p(side, side);
    for (auto& b : p.rgba) b = static_cast<std::uint8_t>(rng());
    return base64::encode(*png::encode(p));
}

ASaveData avatar(std::mt19937& rng) {
    ASaveData a;
    a.sHairBack = "A0010";
    a.sFace = "A0020";
    a.sFaceAdorment = "none";
    a.sEyebrow = "A0040";
    a.sEye = "A0050";
    a.sMouth = "none";
    a.sPose = "I0010";
    a.sHairFront = "A0060";
    a.sHairAdd = "none";
    a.sGlass = "none";
    a.sHat = "A0090";
    a.sEarring = "none";
    a.SAvatarImage = base64Like(rng, 18 * 1024 - 700);
    return a;
}

SSaveData scene(std::mt19937& rng, int avatars, int items, std::size_t pictureSize, std::size_t thumbSize) {
    SSaveData s;
    s.Init(20, 100);
    s.SSceneImage = base64Like(rng, thumbSize);
    s.sSceneTitle = "Scene";
    s.iCountAvatar = avatars;
    s.iCountEtc = s.iCountSpeechBubble = items;
    for (int i = 0; i < avatars; ++i) {
        (*s.SAvatarImage)[i] = base64Like(rng, pictureSize);
        (*s.iAvatarX)[i] = static_cast<int>(rng() % 1000);
    }
    for (int i = 0; i < items; ++i) {
        (*s.sEtc)[i] = "D0" + std::to_string(10 + i) + "0";
        (*s.sSpeechBubble)[i] = "G0010";
        (*s.sSpeechBubbleText)[i] = "Hello " + std::to_string(i);
        (*s.iEtcX)[i] = static_cast<int>(rng() % 1000);
        (*s.bMEtc)[i] = i % 2;
    }
    return s;
}

struct Sample {
    std::string name;
    AnyRecord record;
    RecordBytes bytes;
};

std::vector<Sample> samples() {
    std::mt19937 rng(7);
    std::vector<Sample> out;
    out.push_back({"avatar_18k", avatar(rng), {}});
    out.push_back({"scene_1m", scene(rng, 20, 40, 50 * 1024, 24 * 1024), {}});
    MovieData list;
    for (int i = 0; i < 1000; ++i) {
        SSaveData small;
        small.Init(1, 2);
        small.SSceneImage = base64Like(rng, 64);
        (*small.sEtc)[0] = "D0010";
        list.L_FrameData->add(std::move(small));
    }
    out.push_back({"list_1000", list, {}});
    for (auto& s : out) s.bytes = encode(s.record);
    return out;
}

// Page faults per operation: the kernel's share of a decode, when the allocator hands freed
// memory back to it and the next decode has to fault it in again.
class Faults {
public:
    explicit Faults(benchmark::State& st) : m_st(st), m_start(now()) {}
    ~Faults() {
        if (m_st.iterations())
            m_st.counters["faults"] = double(now() - m_start) / double(m_st.iterations());
    }

private:
    static long now() {
        ::rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return u.ru_minflt + u.ru_majflt;
    }
    benchmark::State& m_st;
    long m_start;
};

// Keeps the time and page faults per operation of every run, by benchmark name; prints nothing
// (the table at the end says it all, beside the peer).
class Collector : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            auto faults = r.counters.find("faults");
            results[r.benchmark_name()] = {r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit),
                                           faults == r.counters.end() ? 0.0 : double(faults->second)};
        }
    }
    std::map<std::string, std::pair<double, double>> results;  // ns, faults per operation
};

// The app started off-screen at phone size on `data`, up to its menu. The case that runs after it
// meets the allocator as the app leaves it (the menu's full-screen pictures decoded and released);
// the app stays up, idle, while the case runs.
std::unique_ptr<app::App> startAppAtMenu(const fs::path& data) {
    log::setQuiet(true);
    auto app = bench::startApp(bench::headlessOptions(data, "02.Main"));
    for (int i = 0; i < 3; ++i) app->engine().runFrame();
    return app;
}

constexpr int kListed = 10;  // scenes in the listed folder

// Registers case `name` on its inputs in `dir`, loaded by this process only: what it holds
// beforehand is the input itself (and, to encode, the record decoded once from it), nothing more.
bool registerCase(const std::string& name, const fs::path& dir) {
    const auto slash = name.find('/');
    if (slash == std::string::npos) return false;
    const std::string op = name.substr(0, slash), input = name.substr(slash + 1);
    auto add = [&](auto body) { benchmark::RegisterBenchmark(name.c_str(), body); };

    if (op == "read+decode") {
        auto folder = std::make_shared<RecordFolder>(dir / "data", "Scene");
        add([folder](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto bytes = folder->read(0);
                if (!bytes) return st.SkipWithError("the scene file cannot be read");
                auto r = decodeScene(*bytes);
                benchmark::DoNotOptimize(r);
            }
        });
        return true;
    }
    if (op == "list") {
        // Numbering, reads through one buffer, decodes and picture checks, the records kept until
        // the listing would be let go.
        auto store = std::make_shared<RecordStore<SSaveData>>(dir / "list");
        add([store](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto l = store->list();
                if (l.size() != kListed) return st.SkipWithError("the listing lost records");
                benchmark::DoNotOptimize(l);
            }
        });
        return true;
    }
    if (op == "list-rows") {
        // The save/load window's listing: each file read and decoded into the thread's record, and
        // of it a row kept (the title and the thumbnail's PNG bytes), as the window lists scenes.
        auto store = std::make_shared<RecordStore<SSaveData>>(dir / "list");
        add([store](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto l = store->list<storage::ListedScene>(storage::keepForList);
                if (l.size() != kListed) return st.SkipWithError("the listing lost rows");
                benchmark::DoNotOptimize(l);
            }
        });
        return true;
    }

    auto read = files::readAll(dir / input);
    if (!read) return false;
    auto bytes = std::make_shared<const RecordBytes>(std::move(*read));
    if (input == "base64_1m") {
        if (op == "encode") {
            add([bytes](benchmark::State& st) {
                Faults faults(st);
                for (auto _ : st) {
                    auto t = base64::encode(*bytes);
                    benchmark::DoNotOptimize(t);
                }
            });
        } else {
            auto text = std::make_shared<const std::string>(base64::encode(*bytes));
            add([text](benchmark::State& st) {
                Faults faults(st);
                for (auto _ : st) {
                    auto b = base64::decode(*text);
                    benchmark::DoNotOptimize(b);
                }
            });
        }
        return true;
    }
    // Beside the peer, records are read whole, as it reads them (a movie of 1000 frames keeps all).
    if (op == "decode") {
        add([bytes](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto r = decodeAny(*bytes, {.whole = true});
                benchmark::DoNotOptimize(r);
            }
        });
        return true;
    }
    if (op == "decode-into") {
        // Into one record kept from decode to decode, as a listing checks its files: the second
        // and later decodes write into the room the first one made.
        auto first = decodeAny(*bytes, {.whole = true});
        if (!first) return false;
        auto record = std::make_shared<AnyRecord>(std::move(*first));
        add([bytes, record](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto r = std::visit([&](auto& into) { return decodeInto(*bytes, into, {.whole = true}); }, *record);
                benchmark::DoNotOptimize(r);
            }
        });
        return true;
    }
    if (op == "encode") {
        // The record as the app holds one before it saves: decoded from its file. It must encode
        // back to the same bytes, or this would time something else.
        auto decoded = decodeAny(*bytes, {.whole = true});
        if (!decoded || encode(*decoded) != *bytes) return false;
        auto record = std::make_shared<const AnyRecord>(std::move(*decoded));
        add([record](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto b = encode(*record);
                benchmark::DoNotOptimize(b);
            }
        });
        return true;
    }
    return false;
}

using Measured = std::map<std::string, std::pair<double, double>>;  // name -> ns, faults per operation

// The process that runs one case: `--case NAME --dir DIR --out FILE [--in-app]`, then Google
// Benchmark's own flags. Writes "NAME NS FAULTS" to FILE.
int runCase(int argc, char** argv) {
    g_counting = false;
    std::string name, out;
    fs::path dir;
    bool inApp = false;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--case" && i + 1 < argc) name = argv[++i];
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
        else if (a == "--in-app") inApp = true;
        else rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    std::unique_ptr<app::App> app;
    if (inApp) app = startAppAtMenu(dir / ("app-" + std::to_string(::getpid())));
    if (!registerCase(name, dir)) {
        std::fprintf(stderr, "the case %s has no input in its folder\n", name.c_str());
        return 1;
    }
    Collector c;
    benchmark::RunSpecifiedBenchmarks(&c);
    std::string text;
    for (const auto& [n, r] : c.results) text += n + " " + std::to_string(r.first) + " " + std::to_string(r.second) + "\n";
    return files::writeAtomic(out, text).ok() && !c.results.empty() ? 0 : 1;
}

// Runs one case in a new process of this program (started from the beginning, not forked, so
// it inherits nothing of this one's memory), in the app's state when asked.
Measured inNewProcess(const std::string& name, bool inApp, const fs::path& dir, const std::vector<std::string>& flags) {
    static const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path out = dir / "result";
    fs::remove(out);
    std::vector<std::string> args{self.string(), "--case", name, "--dir", dir.string(), "--out", out.string()};
    if (inApp) args.push_back("--in-app");
    args.insert(args.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
    int status = 0;
    ::waitpid(pid, &status, 0);
    Measured got;
    if (FILE* f = std::fopen(out.c_str(), "r")) {
        char n[256];
        double ns, faults;
        while (std::fscanf(f, "%255s %lf %lf", n, &ns, &faults) == 3) got[n] = {ns, faults};
        std::fclose(f);
    }
    return got;
}

std::string loadNow() {
    double l[3] = {0, 0, 0};
    if (::getloadavg(l, 3) != 3) return "unknown";
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f %.2f", l[0], l[1], l[2]);
    return s;
}

// Decode time and peak memory of one input, for the table of crafted files: the fastest of a few
// runs (each on the same bytes), and what decoding held at most beyond what was held before.
struct Cost {
    double seconds = 0;
    std::size_t peak = 0;
    bool decoded = false;
};
Cost costOf(const RecordBytes& bytes, Reading reading) {
    Cost c;
    c.seconds = 1e9;
    for (int run = 0; run < 5; ++run) {
        g_peak = g_held.load();
        const std::size_t before = g_held.load();
        auto t0 = std::chrono::steady_clock::now();
        auto r = decodeAny(bytes, reading);
        auto t1 = std::chrono::steady_clock::now();
        c.peak = std::max(c.peak, g_peak.load() - before);
        c.decoded = r.ok();
        c.seconds = std::min(c.seconds, std::chrono::duration<double>(t1 - t0).count());
    }
    return c;
}

// ---- Opening files as a child does ----

// A full scene as the editor saves one: twenty avatars of `pictures` (one each), twenty animals,
// ten speech bubbles saying `text`, titled `title`.
SSaveData fullScene(const std::vector<std::string>& pictures, const std::string& title, const std::string& text) {
    SSaveData s = hostile::sceneWithAvatars(0, "");
    s.sSceneTitle = title;
    s.iCountAvatar = static_cast<int>(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        (*s.SAvatarImage)[i] = pictures[i];
        (*s.iAvatarX)[i] = -450 + 45 * static_cast<int>(i);
        (*s.iAvatarZ)[i] = static_cast<int>(i);
    }
    s.iCountPet = 20;
    for (int i = 0; i < 20; ++i) {
        (*s.sPet)[i] = "E0010";
        (*s.iPetX)[i] = -400 + 40 * i;
        (*s.iPetZ)[i] = 20 + i;
    }
    s.iCountSpeechBubble = 10;
    for (int i = 0; i < 10; ++i) {
        (*s.sSpeechBubble)[i] = "G0010";
        (*s.sSpeechBubbleText)[i] = text;
        (*s.iSpeechBubbleY)[i] = -600 + 120 * i;
        (*s.iSpeechBubbleZ)[i] = 40 + i;
    }
    return s;
}

// One file opened as a child opens it, in this process: the app started on the file's screen,
// then the taps that open it, until the screen stands. Prints "ms held-MB resident-MB".
int openAsAChild(const std::string& kind, const fs::path& data) {
    log::setQuiet(true);
    auto app = bench::startApp(bench::headlessOptions(data, kind == "movie" ? "06.Studio" : "04.Scene"));
    engine::ScriptDriver driver(app->engine());
    driver.frames(3);
    if (driver.visible("GO_WindowTutorial")) {
        if (!driver.tap("GO_WindowTutorial/OnClickClose")) return 1;
        driver.advance(0.6);
    }
    // The peak resident size starts again from here (where the kernel allows it).
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    const long residentBefore = bench::statusKb("VmRSS");
    g_peak = g_held.load();
    const std::size_t heldBefore = g_held.load();
    const auto t0 = std::chrono::steady_clock::now();
    Status ok = okStatus();
    if (kind == "movie") {
        ok = driver.tap("GO_Content/Button_0/Btn_Edit");
        driver.advance(0.5);
        if (ok && !driver.visible("GO_WindowEdit")) ok = Error{"the movie editor did not open"};
    } else {
        ok = driver.tap("OnClickMenu");
        if (ok) ok = driver.tap("OnClickSaveLoad");
        driver.advance(0.5);
        if (ok) ok = driver.tap("GO_SaveLoad/Button_0/Btn_Load");
        driver.advance(0.6);
        if (ok && driver.visible("GO_SaveLoad")) ok = Error{"the scene did not load"};
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", kind.c_str(), ok.error().message.c_str());
        return 1;
    }
    const long residentPeak = bench::statusKb("VmHWM");
    std::printf("%.3f %.3f %.3f\n", ms, double(g_peak.load() - heldBefore) / (1 << 20),
                double(std::max(0L, residentPeak - residentBefore)) / 1024);
    return 0;
}

struct Opened {
    std::string kind, name;
    RecordBytes bytes;
    std::string reference;  // the name of the file it is held against, empty for a reference
    bool goal = true;       // held to twice its reference's time and memory
};

// Opens every file in fresh processes and prints them side by side; false when a goal is missed.
bool openingTable(const fs::path& dir) {
    std::mt19937 rng(5);
    // Avatar pictures as the editor captures them on a 1080 x 1920 phone (the figure about
    // 400 x 800), and on a window 4096 pixels tall, the largest the app makes (850 x 1700).
    std::vector<std::string> phone, largest, atBudget;
    for (int i = 0; i < 20; ++i) {
        phone.push_back(bench::drawnPicture(400, 800, i));
        largest.push_back(bench::drawnPicture(850, 1700, i));
        atBudget.push_back(bench::drawnPicture(1024, 2048, i));
    }
    const std::vector<std::string> giant(20, hostile::flatPicture(4096, 4096));
    const std::string megabyte(std::size_t(1) << 20, 'M');
    const SSaveData ordinary = fullScene(phone, "My park", "Hello!");
    std::vector<Opened> files = {
        {"movie", "30 frames of one scene", hostile::movieOfOneScene(ordinary, 30), "", false},
        {"movie", "100000 frames of one scene", hostile::movieOfOneScene(ordinary, 100000), "30 frames of one scene"},
        {"scene", "20 avatars from a phone", encode(ordinary), "", false},
        {"scene", "1 MB title and bubble texts", encode(fullScene(phone, megabyte, megabyte)), "20 avatars from a phone"},
        {"scene", "20 avatars of 4096 x 4096", encode(fullScene(giant, "My park", "Hello!")), "20 avatars from a phone"},
        {"scene", "20 avatars, largest app-made", encode(fullScene(largest, "My park", "Hello!")), "", false},
        {"scene", "20 avatars at the budget", encode(fullScene(atBudget, "My park", "Hello!")),
         "20 avatars, largest app-made"},
    };
    static const fs::path self = fs::read_symlink("/proc/self/exe");
    std::map<std::string, std::vector<double>> figures;
    std::vector<std::string> failed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path data = dir / ("open-" + std::to_string(i));
        RecordFolder folder(data, files[i].kind == "movie" ? "Movie" : "Scene");
        if (!folder.write(0, files[i].bytes).ok()) return false;
        // Each run on a data folder of its own, copied from this one, so that no run finds what an
        // earlier one left (settings, a tutorial already seen).
        auto got = bench::medianOfFreshRuns(5, 3, [&](int run) {
            const fs::path mine = dir / ("run-" + std::to_string(i) + "-" + std::to_string(run));
            fs::remove_all(mine);
            fs::copy(data, mine, fs::copy_options::recursive);
            return "'" + self.string() + "' --open " + files[i].kind + " '" + mine.string() + "'";
        });
        if (got) figures[files[i].name] = *got;
        else failed.push_back(files[i].name);
    }

    std::printf("\nopening as a child does: the real app off-screen at 1080 x 1920, every file in fresh processes (median\n"
                "of 5), a movie opened in the movie editor, a scene listed in the save/load window and loaded; from the\n"
                "first tap until the screen stands; memory held at most through operator new and the growth of the\n"
                "peak resident size\n");
    std::printf("%-6s %-30s %9s %9s %9s %9s  %s\n", "kind", "file", "bytes", "ms", "held MB", "rss MB",
                "against the reference (time, held, rss)");
    bool met = failed.empty();
    for (const auto& f : files) {
        auto it = figures.find(f.name);
        if (it == figures.end()) {
            std::printf("%-6s %-30s %9zu  did not run\n", f.kind.c_str(), f.name.c_str(), f.bytes.size());
            continue;
        }
        const auto& v = it->second;
        std::printf("%-6s %-30s %9zu %9.1f %9.1f %9.1f", f.kind.c_str(), f.name.c_str(), f.bytes.size(), v[0], v[1], v[2]);
        auto ref = figures.find(f.reference);
        if (f.reference.empty() || ref == figures.end()) {
            std::printf("  (reference)\n");
            continue;
        }
        const auto& r = ref->second;
        const double t = v[0] / r[0], held = v[1] / std::max(r[1], 0.1), rss = v[2] / std::max(r[2], 0.1);
        const bool ok = t <= 2 && held <= 2 && rss <= 2;
        if (f.goal) met = met && ok;
        std::printf("  %.2fx %.2fx %.2fx of \"%s\"%s\n", t, held, rss, f.reference.c_str(),
                    f.goal ? (ok ? ", goal (2x) met" : ", goal (2x) NOT MET") : "");
    }
    for (const auto& f : failed) std::fprintf(stderr, "did not run: opening %s\n", f.c_str());
    return met;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--case") return runCase(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--open") return openAsAChild(argv[2], argv[3]);
    // Google Benchmark's flags go to every case.
    const std::vector<std::string> flags(argv + 1, argv + argc);

    auto all = samples();
    fs::path dir = fs::temp_directory_path() / ("bb-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The inputs, each with our cases on it and the peer's arguments for the same file (the peer
    // runs in a mono process of its own per input, and prints the name it timed under).
    struct Group {
        std::vector<std::string> cases;
        std::string peerName, peerArgs;
    };
    std::vector<Group> groups;
    auto quoted = [](const fs::path& p) { return " '" + p.string() + "'"; };
    for (const auto& s : all) {
        if (!files::writeAtomic(dir / s.name, s.bytes).ok()) return 1;
        groups.push_back({{"decode/" + s.name, "decode-into/" + s.name, "encode/" + s.name}, s.name, quoted(dir / s.name)});
    }
    // The large scene as a screen that opens it meets it: a numbered file, read whole, then decoded.
    const Sample& big = all[1];
    RecordFolder scenes(dir / "data", "Scene");
    if (!scenes.write(0, big.bytes).ok()) return 1;
    const std::string readName = "read_" + scenes.fileOf(0).filename().string();
    groups.push_back({{"read+decode/" + big.name}, readName, " --read" + quoted(scenes.fileOf(0))});
    // Ten such scenes listed by the scene store, as the save/load window opens on them.
    RecordFolder listed(dir / "list", "Scene");
    for (int i = 0; i < kListed; ++i)
        if (!listed.write(i, big.bytes).ok()) return 1;
    groups.push_back({{"list/scenes_10x1m", "list-rows/scenes_10x1m"}, "list_Scene", " --list" + quoted(listed.path())});
    // Base64 on 1 MB of picture-like bytes (random, as compressed pixels are).
    std::mt19937 rng(11);
    std::vector<std::uint8_t> raw(std::size_t(1) << 20);
    for (auto& b : raw) b = static_cast<std::uint8_t>(rng());
    if (!files::writeAtomic(dir / "base64_1m", raw).ok()) return 1;
    groups.push_back({{"decode/base64_1m", "encode/base64_1m"}, "base64_1m", " --base64" + quoted(dir / "base64_1m")});

    // Every case twice, each time in a new process: fresh, and after the app's start-up; the peer
    // right after, on the same input, so that both sides meet the same machine.
    const std::string loadBefore = loadNow();
    Measured fresh, inApp, peer;  // peer: name -> decode ns, encode ns
    std::vector<std::string> failed;
    for (const auto& g : groups) {
        for (const auto& c : g.cases) {
            auto f = inNewProcess(c, false, dir, flags);
            auto a = inNewProcess(c, true, dir, flags);
            if (f.empty() || a.empty()) failed.push_back(c);
            fresh.merge(f);
            inApp.merge(a);
        }
        const std::string cmd = std::string(BB_MONO) + " " + BB_BENCH_PEER + g.peerArgs;
        std::fflush(stdout);
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char line[256];
            double dec, enc;
            while (std::fscanf(p, "%255s %lf %lf", line, &dec, &enc) == 3) peer[line] = {dec, enc};
            ::pclose(p);
        }
        if (!peer.contains(g.peerName)) failed.push_back("the peer: " + cmd);
    }
    const std::string loadAfter = loadNow();
    fs::remove_all(dir);

    std::printf("Every case in a process of its own on both sides, the app's allocator as it is (no tuning): ours in\n"
                "a fresh process, and after the real app's start-up (off-screen, at its menu, still up); mono's\n"
                "BinaryFormatter and Convert beside them; time per operation, page faults per operation\n");
    std::printf("load average (1, 5, 15 min) before: %s, after: %s, on %ld processors\n", loadBefore.c_str(),
                loadAfter.c_str(), ::sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-14s %9s  %-12s %10s %7s %10s %7s %10s %8s %8s\n", "input", "bytes", "operation", "fresh us", "faults",
                "in app us", "faults", "peer us", "fresh", "in app");
    // The ratio of the peer's time to ours, fresh and in the app's state, or nothing.
    auto row = [&](const std::string& name, std::size_t bytes, const std::string& op,
                   const std::string& peerName) -> std::optional<std::pair<double, double>> {
        const std::string key = op + "/" + name;
        auto f = fresh.find(key);
        auto a = inApp.find(key);
        auto pt = peer.find(peerName);
        if (f == fresh.end() || a == inApp.end() || pt == peer.end()) {
            std::printf("%-14s %9zu  %-12s did not run\n", name.c_str(), bytes, op.c_str());
            return std::nullopt;
        }
        const double theirs = op == "encode" ? pt->second.second : pt->second.first;
        const std::pair ratio{theirs / f->second.first, theirs / a->second.first};
        std::printf("%-14s %9zu  %-12s %10.1f %7.1f %10.1f %7.1f %10.1f %7.1fx %7.1fx\n", name.c_str(), bytes, op.c_str(),
                    f->second.first / 1e3, f->second.second, a->second.first / 1e3, a->second.second, theirs / 1e3,
                    ratio.first, ratio.second);
        return ratio;
    };
    std::map<std::string, std::optional<std::pair<double, double>>> ratios;
    for (const auto& s : all)
        for (const char* op : {"decode", "decode-into", "encode"})
            ratios[std::string(op) + "/" + s.name] = row(s.name, s.bytes.size(), op, s.name);
    row(big.name, big.bytes.size(), "read+decode", readName);
    row("scenes_10x1m", kListed * big.bytes.size(), "list", "list_Scene");
    row("scenes_10x1m", kListed * big.bytes.size(), "list-rows", "list_Scene");
    for (const char* op : {"decode", "encode"})
        ratios[std::string(op) + "/base64_1m"] = row("base64_1m", raw.size(), op, "base64_1m");

    // The goals, in both states.
    bool met = true;
    auto goal = [&](const std::string& key, double times) {
        const auto& r = ratios[key];
        const bool metFresh = r && r->first >= times, metInApp = r && r->second >= times;
        met = met && metFresh && metInApp;
        std::printf("goal: %-18s at least %4.0fx the peer: fresh %s, in the app's state %s\n", key.c_str(), times,
                    metFresh ? "met" : "NOT MET", metInApp ? "met" : "NOT MET");
    };
    goal("decode/" + big.name, 20);
    goal("decode-into/" + big.name, 20);
    goal("decode/base64_1m", 10);
    goal("encode/base64_1m", 10);

    // The crafted files beside the real records: time and peak memory per megabyte of input.
    std::vector<std::pair<std::string, RecordBytes>> inputs;
    for (const auto& s : all) inputs.emplace_back(s.name + " (real)", s.bytes);
    for (auto& in : hostile::worstInputs(std::size_t(4) << 20)) inputs.push_back(std::move(in));
    for (const auto& e : fs::directory_iterator(BB_REGRESSIONS))
        if (auto b = files::readAll(e.path())) inputs.emplace_back("kept: " + e.path().filename().string(), *b);
    // Read whole (the decoder's own bounds) and as the app reads records (within its limits).
    log::setQuiet(true);
    std::printf("\n%-36s %9s %12s %16s %-8s %12s %16s %s\n", "decoding", "bytes", "whole: ms/MB", "peak MB per MB",
                "result", "app: ms/MB", "peak MB per MB", "result");
    for (const auto& [name, bytes] : inputs) {
        const Cost w = costOf(bytes, {.whole = true}), a = costOf(bytes, {});
        const double mb = double(bytes.size()) / (1 << 20);
        std::printf("%-36s %9zu %12.2f %16.2f %-8s %12.2f %16.2f %s\n", name.c_str(), bytes.size(), w.seconds * 1e3 / mb,
                    double(w.peak) / (1 << 20) / mb, w.decoded ? "decoded" : "refused", a.seconds * 1e3 / mb,
                    double(a.peak) / (1 << 20) / mb, a.decoded ? "decoded" : "refused");
    }

    fs::create_directories(dir);
    const bool opened = openingTable(dir);
    fs::remove_all(dir);

    for (const auto& f : failed) std::fprintf(stderr, "did not run: %s\n", f.c_str());
    if (!failed.empty()) return 1;
    return met && opened ? 0 : 2;
}
