#pragma once
// Plain logging to standard error. The app shows no errors to the user; these lines are for developers.
#include <string_view>

namespace bb::log {

void info(std::string_view message);
void warn(std::string_view message);
void error(std::string_view message);

/// Silences info lines (tests and benchmarks keep their output short).
void setQuiet(bool quiet);

} // namespace bb::log
