#include "platform/sdl/PixelPool.h"

#include "base/PixelSizeClass.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The web build and the sanitizer builds keep SDL's own allocator (see the header).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BB_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BB_ADDRESS_SANITIZER 1
#endif
#if !defined(__EMSCRIPTEN__) && !defined(BB_ADDRESS_SANITIZER)
#define BB_POOL_UNDER_SDL 1
#endif

namespace bb::platform::sdl {
namespace {

// What mappings are aligned to at the least (the smallest page there is).
constexpr std::uintptr_t kBlockAlign = 4096;

#if !defined(__EMSCRIPTEN__)
void* mapBlock(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}
void unmapBlock(void* p, std::size_t bytes) { ::munmap(p, bytes); }
#else
void* mapBlock(std::size_t bytes) {
    void* p = std::aligned_alloc(kBlockAlign, bytes);
    if (p) std::memset(p, 0, bytes);
    return p;
}
void unmapBlock(void* p, std::size_t) { std::free(p); }
#endif

/// Every block of the pool starts on a page, which almost no other block does: any other pointer
/// is told apart without the lock, so the many small frees of SDL's drawing threads never meet
/// on it.
bool mayBeBlock(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & (kBlockAlign - 1)) == 0; }

#if defined(BB_POOL_UNDER_SDL)
// The allocator SDL had before install(), for the small blocks and the ones it made before.
SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;

void* SDLCALL poolMalloc(std::size_t size) {
    if (size >= PixelPool::kLargeFrom)
        if (void* p = PixelPool::shared().take(size, false)) return p;
    return g_malloc(size);
}

void* SDLCALL poolCalloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    if (count * size >= PixelPool::kLargeFrom)
        if (void* p = PixelPool::shared().take(count * size, true)) return p;
    return g_calloc(count, size);
}

void SDLCALL poolFree(void* p) {
    if (!p) return;
    if (!PixelPool::shared().give(p)) g_free(p);
}

void* SDLCALL poolRealloc(void* p, std::size_t size) {
    PixelPool& pool = PixelPool::shared();
    const std::size_t had = p ? pool.sizeOf(p) : 0;
    // A block of the old allocator stays with it, whatever it grows to.
    if (had == 0) return g_realloc(p, size);
    if (size == 0) {
        pool.give(p);
        return nullptr;
    }
    if (size <= had && size >= PixelPool::kLargeFrom) return p;
    void* moved = poolMalloc(size);
    if (!moved) return nullptr;
    std::memcpy(moved, p, std::min(had, size));
    pool.give(p);
    return moved;
}
#endif

} // namespace

PixelPool::~PixelPool() {
    for (auto& [block, bytes] : m_live) unmapBlock(block, bytes);
    for (auto& [bytes, block] : m_kept) unmapBlock(block, bytes);
}

PixelPool& PixelPool::shared() {
    // Never destroyed: SDL may free its last blocks while the process ends.
    static PixelPool* pool = new PixelPool;
    return *pool;
}

namespace {
std::atomic<bool> g_installed{false};
} // namespace

bool PixelPool::installed() { return g_installed.load(); }

void PixelPool::install() {
#if defined(BB_POOL_UNDER_SDL)
    static std::once_flag once;
    std::call_once(once, [] {
        shared();
        SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
        g_installed = SDL_SetMemoryFunctions(poolMalloc, poolCalloc, poolRealloc, poolFree) == 0;
#if defined(__GLIBC__)
        // glibc gives a block a mapping of its own only above a threshold that it moves up to
        // the largest such block freed so far. With the textures here, what moves it is the
        // decoded pictures, uploaded and dropped: it would climb over the session to the
        // largest backdrop, and then every picture below that would churn in the heap too, the
        // heap growing in pieces for dozens of screens. Held at kHeapMapFrom from the start,
        // only the full-screen pictures are mapped apart, while the smaller ones and the
        // buffers of a save keep reusing warm heap pages. The top of the heap is given back
        // past 8 MiB, twice that, as glibc's own rule would set it: it is what gives the pages
        // of a screen's decodes back. (Held at 16 or 32 MiB the session grows by 20 to 28 MB
        // again; the price is fresh pages for the short copies SDL makes of turned drawings.)
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMapFrom));
        mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTrimFrom));
#endif
    });
#endif
}

std::size_t PixelPool::sizeClass(std::size_t bytes) { return pixelSizeClass(bytes); }

void* PixelPool::take(std::size_t bytes, bool zeroed) {
    const std::size_t size = sizeClass(bytes);
    void* block = nullptr;
    bool reused = false;
    {
        std::lock_guard lock(m_mutex);
        // The block of this class given back last, whose pages are the likeliest still cached.
        for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
            if (it->first != size) continue;
            block = it->second;
            m_kept.erase(std::next(it).base());
            m_stats.keptBlocks -= 1;
            m_stats.keptBytes -= size;
            m_stats.reused += 1;
            reused = true;
            break;
        }
    }
    if (block) {
        // Only a reused block can hold anything: a fresh mapping is zero already.
        if (zeroed) std::memset(block, 0, bytes);
    } else {
        block = mapBlock(size);
        if (!block) return nullptr;
    }
    std::lock_guard lock(m_mutex);
    if (!reused) m_stats.mapped += 1;
    m_live.emplace(block, size);
    m_stats.liveBlocks += 1;
    m_stats.liveBytes += size;
    return block;
}

bool PixelPool::give(void* block) {
    if (!mayBeBlock(block)) return false;
    std::vector<std::pair<std::size_t, void*>> dropped;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_live.find(block);
        if (it == m_live.end()) return false;
        const std::size_t size = it->second;
        m_live.erase(it);
        m_stats.liveBlocks -= 1;
        m_stats.liveBytes -= size;
        m_kept.emplace_back(size, block);
        m_stats.keptBlocks += 1;
        m_stats.keptBytes += size;
        // Past the budget the blocks given back longest ago go first: sizes of a screen no
        // longer open rather than the ones just freed.
        std::size_t drop = 0;
        while (m_stats.keptBytes > kKeptBytes && drop < m_kept.size()) {
            m_stats.keptBytes -= m_kept[drop].first;
            m_stats.keptBlocks -= 1;
            ++drop;
        }
        dropped.assign(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(drop));
        m_kept.erase(m_kept.begin(), m_kept.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    for (auto& [size, old] : dropped) unmapBlock(old, size);
    return true;
}

std::size_t PixelPool::sizeOf(void* block) const {
    if (!mayBeBlock(block)) return 0;
    std::lock_guard lock(m_mutex);
    auto it = m_live.find(block);
    return it == m_live.end() ? 0 : it->second;
}

PixelPool::Stats PixelPool::stats() const {
    std::lock_guard lock(m_mutex);
    return m_stats;
}

} // namespace bb::platform::sdl
