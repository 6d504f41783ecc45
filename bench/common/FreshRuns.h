#pragma once
// Fresh processes for figures that must not meet what an earlier case left in the allocator or
// the caches: the benchmark runs itself (or another program) once per run, each printing its
// figures as numbers on one line, and keeps the median of each figure.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bb::bench {

/// Runs `command(run)` for run 0 … runs − 1 through the shell; each must exit 0 and print
/// `figures` numbers. The median of each figure, or nothing when a run failed.
inline std::optional<std::vector<double>> medianOfFreshRuns(int runs, std::size_t figures,
                                                            const std::function<std::string(int run)>& command) {
    std::vector<std::vector<double>> byFigure(figures);
    for (int r = 0; r < runs; ++r) {
        FILE* p = popen(command(r).c_str(), "r");
        if (!p) return std::nullopt;
        std::size_t read = 0;
        for (double value = 0; read < figures && std::fscanf(p, "%lf", &value) == 1; ++read)
            byFigure[read].push_back(value);
        if (pclose(p) != 0 || read != figures) return std::nullopt;
    }
    std::vector<double> medians;
    for (auto& values : byFigure) {
        std::sort(values.begin(), values.end());
        medians.push_back(values[values.size() / 2]);
    }
    return medians;
}

} // namespace bb::bench
