#pragma once
// Fresh processes for figures that must not meet what an earlier case left in the allocator or
// the caches: the benchmark runs itself (or another program) once per run, each printing its
// figures as numbers on one line, and keeps the median of each figure. Cases that are compared
// run in turn (A B A B …), so a machine that gets busier during the run slows each alike.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bb::bench {

/// The command of one case for its run number; it prints that case's figures.
struct FreshCase {
    std::function<std::string(int run)> command;
    std::size_t figures = 1;
};

/// Runs every case once per round, in the order given, for `runs` rounds, through the shell;
/// each run must exit 0 and print its case's figures. Per case, the median of each figure, or
/// nothing when a run failed.
inline std::optional<std::vector<std::vector<double>>> medianOfAlternatingRuns(int runs,
                                                                               const std::vector<FreshCase>& cases) {
    std::vector<std::vector<std::vector<double>>> byCase(cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c) byCase[c].resize(cases[c].figures);
    for (int r = 0; r < runs; ++r) {
        for (std::size_t c = 0; c < cases.size(); ++c) {
            std::fflush(stdout);
            FILE* p = popen(cases[c].command(r).c_str(), "r");
            if (!p) return std::nullopt;
            std::size_t read = 0;
            for (double value = 0; read < cases[c].figures && std::fscanf(p, "%lf", &value) == 1; ++read)
                byCase[c][read].push_back(value);
            if (pclose(p) != 0 || read != cases[c].figures) return std::nullopt;
        }
    }
    std::vector<std::vector<double>> medians(cases.size());
    for (std::size_t c = 0; c < cases.size(); ++c)
        for (auto& values : byCase[c]) {
            std::sort(values.begin(), values.end());
            medians[c].push_back(values[values.size() / 2]);
        }
    return medians;
}

/// One case alone: `command(run)` for run 0 … runs − 1, the median of each of its `figures`.
inline std::optional<std::vector<double>> medianOfFreshRuns(int runs, std::size_t figures,
                                                            const std::function<std::string(int run)>& command) {
    auto m = medianOfAlternatingRuns(runs, {FreshCase{command, figures}});
    if (!m) return std::nullopt;
    return m->front();
}

} // namespace bb::bench
