/*
 * Logs the failed condition before any abort, since abort never returns to the caller.
 */
#include "base/Check.h"

#include "base/Log.h"

#include <cstdlib>
#include <string>

namespace bb::check {

namespace seams {
std::atomic<bool> refuseOnly{false};
} // namespace seams

bool failed(const char* condition, std::string_view what, const char* file, int line) {
    std::string text = "precondition broken: ";
    text.append(what);
    text += " (" + std::string(condition) + " is false, " + file + ":" + std::to_string(line) + ")";
    log::error(text);
#ifndef NDEBUG
    // Relaxed order is enough, as the flag stands alone and publishes no other data.
    if (!seams::refuseOnly.load(std::memory_order_relaxed)) std::abort();
#endif
    return false;
}

} // namespace bb::check
