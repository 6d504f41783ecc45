// Encode and decode of record files, side by side with mono's BinaryFormatter on the same bytes:
// an avatar-sized record (18 KB), a large scene (1 MB) and a movie of 1000 small frames; the large
// scene also read from its file and decoded, as a list of saved scenes does; Base64 both ways on
// 1 MB beside mono's Convert; and the crafted files that cost the decoder the most for their size,
// with their decode time and peak memory per megabyte next to those of the real records.
//
// The allocator is the app's: no tuning. The cases run first in the fresh process, then once more
// after the app's own start-up work (decoding and releasing a screen picture), as a list in the
// app meets them; the peer is timed in its own process either way.
// Memory is counted by this program's own operator new (a relaxed counter per allocation), and
// every case reports its page faults per operation: with glibc's default thresholds a decode that
// frees its megabyte of picture texts hands it back to the kernel, and the next one faults it in
// again, which is most of what separates a decode here from one on memory already held.
#include "HostileFiles.h"

#include "base/Base64.h"
#include "base/Files.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <malloc.h>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

// Bytes held through operator new now, and the most since the last reset.
std::atomic<std::size_t> g_held{0}, g_peak{0};

void* allocate(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    std::size_t now = g_held.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
    if (now > g_peak.load(std::memory_order_relaxed)) g_peak.store(now, std::memory_order_relaxed);
    return p;
}
void release(void* p) {
    if (!p) return;
    g_held.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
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

// Keeps the time per operation of every run, by benchmark name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                ns[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ns;
};

// Decode time and peak memory of one input, for the table of crafted files: the fastest of a few
// runs (each on the same bytes), and what decoding held at most beyond what was held before.
struct Cost {
    double seconds = 0;
    std::size_t peak = 0;
    bool decoded = false;
};
Cost costOf(const RecordBytes& bytes) {
    Cost c;
    c.seconds = 1e9;
    for (int run = 0; run < 5; ++run) {
        g_peak = g_held.load();
        const std::size_t before = g_held.load();
        auto t0 = std::chrono::steady_clock::now();
        auto r = decodeAny(bytes);
        auto t1 = std::chrono::steady_clock::now();
        c.peak = std::max(c.peak, g_peak.load() - before);
        c.decoded = r.ok();
        c.seconds = std::min(c.seconds, std::chrono::duration<double>(t1 - t0).count());
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    auto all = samples();
    fs::path dir = fs::temp_directory_path() / ("bb-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string peerArgs;
    for (const auto& s : all) {
        if (!files::writeAtomic(dir / s.name, s.bytes).ok()) return 1;
        peerArgs += " '" + (dir / s.name).string() + "'";
        benchmark::RegisterBenchmark(("decode/" + s.name).c_str(), [&s](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto r = decodeAny(s.bytes);
                benchmark::DoNotOptimize(r);
            }
            st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * s.bytes.size()));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("encode/" + s.name).c_str(), [&s](benchmark::State& st) {
            Faults faults(st);
            for (auto _ : st) {
                auto b = encode(s.record);
                benchmark::DoNotOptimize(b);
            }
            st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * s.bytes.size()));
        })->Unit(benchmark::kMicrosecond);
    }

    // By the time any list opens, the app has decoded and let go of its screen pictures (the menu's
    // 1080 x 1920 background alone is 8 MB of pixels). glibc answers the release of such a block by
    // keeping freed memory of up to twice its size for reuse rather than handing it back to the
    // kernel after every record. The cases above ran in the fresh process, before this; the cases
    // below run in the state the app has, reached the way the app reaches it.
    Picture background(1080, 1920);
    for (std::size_t i = 0; i < background.rgba.size(); ++i) background.rgba[i] = static_cast<std::uint8_t>(i * 7 / 3);
    const auto backgroundPng = *png::encode(background);
    benchmark::RegisterBenchmark("startup/background_png", [&](benchmark::State& st) {
        Faults faults(st);
        for (auto _ : st) {
            auto pic = png::decode(backgroundPng);
            benchmark::DoNotOptimize(pic);
        }
    })->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("decode-in-app/" + all[1].name).c_str(), [&all](benchmark::State& st) {
        const Sample& s = all[1];
        Faults faults(st);
        for (auto _ : st) {
            auto r = decodeAny(s.bytes);
            benchmark::DoNotOptimize(r);
        }
        st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * s.bytes.size()));
    })->Unit(benchmark::kMicrosecond);

    // The large scene as a list meets it: a numbered file, read whole, then decoded.
    const Sample& big = all[1];
    RecordFolder scenes(dir / "data", "Scene");
    if (!scenes.write(0, big.bytes).ok()) return 1;
    peerArgs += " --read '" + scenes.fileOf(0).string() + "'";
    benchmark::RegisterBenchmark(("read+decode/" + big.name).c_str(), [&](benchmark::State& st) {
        Faults faults(st);
        for (auto _ : st) {
            auto bytes = scenes.read(0);
            auto r = decodeScene(*bytes);
            benchmark::DoNotOptimize(r);
        }
        st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * big.bytes.size()));
    })->Unit(benchmark::kMicrosecond);

    // A save/load window opening on ten such scenes: the whole listing (numbering, reads through
    // one buffer, decodes, picture checks), the records kept until the window would close.
    RecordFolder listed(dir / "list", "Scene");
    constexpr int kListed = 10;
    for (int i = 0; i < kListed; ++i)
        if (!listed.write(i, big.bytes).ok()) return 1;
    peerArgs += " --list '" + listed.path().string() + "'";
    benchmark::RegisterBenchmark("list/scenes_10x1m", [&](benchmark::State& st) {
        Faults faults(st);
        for (auto _ : st) {
            auto l = listRecords<SSaveData>(listed);
            if (l.records.size() != kListed) st.SkipWithError("the listing lost records");
            benchmark::DoNotOptimize(l);
        }
        st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * kListed * big.bytes.size()));
    })->Unit(benchmark::kMicrosecond);

    // Base64 on 1 MB of picture-like bytes (random, as compressed pixels are).
    std::mt19937 rng(11);
    std::vector<std::uint8_t> raw(std::size_t(1) << 20);
    for (auto& b : raw) b = static_cast<std::uint8_t>(rng());
    const std::string text = base64::encode(raw);
    if (!files::writeAtomic(dir / "base64_1m", raw).ok()) return 1;
    peerArgs += " --base64 '" + (dir / "base64_1m").string() + "'";
    benchmark::RegisterBenchmark("encode/base64_1m", [&](benchmark::State& st) {
        Faults faults(st);
        for (auto _ : st) {
            auto t = base64::encode(raw);
            benchmark::DoNotOptimize(t);
        }
        st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * raw.size()));
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("decode/base64_1m", [&](benchmark::State& st) {
        Faults faults(st);
        for (auto _ : st) {
            auto b = base64::decode(text);
            benchmark::DoNotOptimize(b);
        }
        st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * raw.size()));
    })->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    Collector ours;
    benchmark::RunSpecifiedBenchmarks(&ours);

    // The peer times the same files in the same run.
    std::map<std::string, std::pair<double, double>> peer;
    std::string cmd = std::string(BB_MONO) + " " + BB_BENCH_PEER + peerArgs;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char name[256];
        double dec, enc;
        while (std::fscanf(p, "%255s %lf %lf", name, &dec, &enc) == 3) peer[name] = {dec, enc};
        ::pclose(p);
    }
    fs::remove_all(dir);

    std::printf("\n%-18s %9s  %-12s %12s %12s %8s\n", "input", "bytes", "operation", "ours (us)", "peer (us)", "ratio");
    auto row = [&](const std::string& name, std::size_t bytes, const std::string& op, const std::string& peerName) {
        auto it = ours.ns.find(op + "/" + name);
        auto pt = peer.find(peerName);
        if (it == ours.ns.end() || pt == peer.end()) return;
        double mine = it->second, theirs = op == "encode" ? pt->second.second : pt->second.first;
        std::printf("%-18s %9zu  %-12s %12.1f %12.1f %7.1fx\n", name.c_str(), bytes, op.c_str(), mine / 1e3,
                    theirs / 1e3, theirs / mine);
    };
    for (const auto& s : all)
        for (const char* op : {"decode", "encode"}) row(s.name, s.bytes.size(), op, s.name);
    row(big.name, big.bytes.size(), "decode-in-app", big.name);
    row(big.name, big.bytes.size(), "read+decode", "read_" + scenes.fileOf(0).filename().string());
    row("scenes_10x1m", kListed * big.bytes.size(), "list", "list_Scene");
    row("base64_1m", raw.size(), "decode", "base64_1m");
    row("base64_1m", raw.size(), "encode", "base64_1m");

    // The crafted files beside the real records: time and peak memory per megabyte of input.
    std::vector<std::pair<std::string, RecordBytes>> inputs;
    for (const auto& s : all) inputs.emplace_back(s.name + " (real)", s.bytes);
    for (auto& in : hostile::worstInputs(std::size_t(4) << 20)) inputs.push_back(std::move(in));
    for (const auto& e : fs::directory_iterator(BB_REGRESSIONS))
        if (auto b = files::readAll(e.path())) inputs.emplace_back("kept: " + e.path().filename().string(), *b);
    std::printf("\n%-36s %9s %12s %16s  %s\n", "decoding", "bytes", "ms per MB", "peak MB per MB", "result");
    for (const auto& [name, bytes] : inputs) {
        Cost c = costOf(bytes);
        const double mb = double(bytes.size()) / (1 << 20);
        std::printf("%-36s %9zu %12.2f %16.2f  %s\n", name.c_str(), bytes.size(), c.seconds * 1e3 / mb,
                    double(c.peak) / (1 << 20) / mb, c.decoded ? "decoded" : "refused");
    }

    if (peer.empty()) {
        std::fprintf(stderr, "the peer benchmark did not run: %s\n", cmd.c_str());
        return 1;
    }
    return 0;
}
