// Encode and decode of record files, side by side with mono's BinaryFormatter on the same bytes:
// an avatar-sized record (18 KB), a large scene (1 MB) and a movie of 1000 small frames.
#include "base/Files.h"
#include "core/records/RecordCodec.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <malloc.h>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace bb;

namespace {

std::string base64Like(std::mt19937& rng, std::size_t n) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s(n, 'A');
    for (auto& c : s) c = alphabet[rng() % 64];
    return s;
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

} // namespace

int main(int argc, char** argv) {
    // Both sides are timed with a warm heap. Mono's collector keeps its heap between iterations;
    // glibc would hand the megabyte a scene decodes into back to the kernel after every iteration
    // and fault it in again on the next, which measures the kernel rather than the codec.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    auto all = samples();
    fs::path dir = fs::temp_directory_path() / ("bb-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string peerArgs;
    for (const auto& s : all) {
        if (!files::writeAtomic(dir / s.name, s.bytes).ok()) return 1;
        peerArgs += " '" + (dir / s.name).string() + "'";
        benchmark::RegisterBenchmark(("decode/" + s.name).c_str(), [&s](benchmark::State& st) {
            for (auto _ : st) {
                auto r = decodeAny(s.bytes);
                benchmark::DoNotOptimize(r);
            }
            st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * s.bytes.size()));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("encode/" + s.name).c_str(), [&s](benchmark::State& st) {
            for (auto _ : st) {
                auto b = encode(s.record);
                benchmark::DoNotOptimize(b);
            }
            st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * s.bytes.size()));
        })->Unit(benchmark::kMicrosecond);
    }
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

    std::printf("\n%-12s %9s  %-10s %12s %12s %8s\n", "record", "bytes", "operation", "ours (us)", "peer (us)", "ratio");
    for (const auto& s : all) {
        for (const char* op : {"decode", "encode"}) {
            auto it = ours.ns.find(std::string(op) + "/" + s.name);
            auto pt = peer.find(s.name);
            if (it == ours.ns.end() || pt == peer.end()) continue;
            double mine = it->second, theirs = std::string(op) == "decode" ? pt->second.first : pt->second.second;
            std::printf("%-12s %9zu  %-10s %12.1f %12.1f %7.1fx\n", s.name.c_str(), s.bytes.size(), op, mine / 1e3,
                        theirs / 1e3, theirs / mine);
        }
    }
    if (peer.empty()) {
        std::fprintf(stderr, "the peer benchmark did not run: %s\n", cmd.c_str());
        return 1;
    }
    return 0;
}
