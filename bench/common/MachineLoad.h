#pragma once
// The machine's load beside the figures: a benchmark run on a busy machine reads slow on both
// sides of a comparison, and says so. Printed before and after the cases.
#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bb::bench {

/// The first three fields of /proc/loadavg (the 1, 5 and 15 minute load averages), or "unknown".
inline std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    if (!(in >> one >> five >> fifteen)) return "unknown";
    return one + " " + five + " " + fifteen;
}

/// Remembers the load as it is made; `print` gives one line with then and now.
class MachineLoad {
public:
    MachineLoad() : m_before(loadAverage()) {}
    void print() const {
        std::printf("machine load (1, 5, 15 min) before: %s, after: %s, on %ld processors\n", m_before.c_str(),
                    loadAverage().c_str(), sysconf(_SC_NPROCESSORS_ONLN));
    }

private:
    std::string m_before;
};

} // namespace bb::bench
