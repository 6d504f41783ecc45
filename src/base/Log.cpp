/*
 * Writes one tagged line per call to standard error; info() drops its line while the quiet flag is
 * set, warn() and error() ignore the flag.
 */
#include "base/Log.h"

#include <atomic>
#include <cstdio>

namespace bb::log {
namespace {
std::atomic<bool> g_quiet{false};

void write(const char* level, std::string_view message) {
    // A string_view need not end in a null byte, so the length goes in as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(message.size()), message.data());
}
} // namespace

void info(std::string_view message) {
    if (!g_quiet) write("info", message);
}
void warn(std::string_view message) { write("warn", message); }
void error(std::string_view message) { write("error", message); }
void setQuiet(bool quiet) { g_quiet = quiet; }

} // namespace bb::log
