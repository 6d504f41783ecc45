#include "platform/LateFiles.h"

#include <atomic>

namespace bb::platform::late {
namespace {

// Set on the page's main thread, read by the interface thread and by the screen loader's worker.
std::atomic<bool> g_assetsArrived{true};
std::atomic<unsigned> g_fontGeneration{0};

} // namespace

bool assetsArrived() { return g_assetsArrived.load(std::memory_order_acquire); }
void expectAssets() { g_assetsArrived.store(false, std::memory_order_release); }
void assetsArrive() { g_assetsArrived.store(true, std::memory_order_release); }

unsigned fontGeneration() { return g_fontGeneration.load(std::memory_order_acquire); }
void fontsArrive() { g_fontGeneration.fetch_add(1, std::memory_order_acq_rel); }

} // namespace bb::platform::late
