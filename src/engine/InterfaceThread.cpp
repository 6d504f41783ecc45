#include "engine/InterfaceThread.h"

#include <atomic>
#include <thread>

namespace bb::engine::interfaceThread {
namespace {

// A default id names no thread: nothing is claimed.
std::atomic<std::thread::id> g_claimed{};

} // namespace

void claim() { g_claimed.store(std::this_thread::get_id(), std::memory_order_relaxed); }

void release() { g_claimed.store(std::thread::id(), std::memory_order_relaxed); }

bool here() {
    const std::thread::id claimed = g_claimed.load(std::memory_order_relaxed);
    return claimed == std::thread::id() || claimed == std::this_thread::get_id();
}

} // namespace bb::engine::interfaceThread
