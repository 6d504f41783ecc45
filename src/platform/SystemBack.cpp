#include "platform/SystemBack.h"

#include <atomic>

namespace bb::platform::systemBack {
namespace {

std::atomic<int> g_requests{0};

} // namespace

void request() { g_requests.fetch_add(1, std::memory_order_relaxed); }

bool take() {
    // One press a frame: two quick backs close two windows in two frames, as two key presses do.
    int pending = g_requests.load(std::memory_order_relaxed);
    while (pending > 0 && !g_requests.compare_exchange_weak(pending, pending - 1, std::memory_order_relaxed)) {
    }
    return pending > 0;
}

} // namespace bb::platform::systemBack
