#pragma once
// SDL's large blocks (the pixels of every texture and surface) kept out of the heap, in size
// classes reused from screen to screen.
//
// Why: a screen's textures are made as it opens and freed as it closes, hundreds of blocks of a
// few hundred KB to a few MB each, of sizes that differ from screen to screen. Left to malloc,
// they sit in the heap between the app's lasting objects, and over a long session the heap keeps
// ever more of them free but resident, in pieces it cannot give back (fragmentation, not a
// leak). Here every block of at least kLargeFrom bytes is a mapping of its own, rounded up to one
// of eight classes per power of two, so it never splits the heap; a freed block waits in its
// class for the next texture of about its size, its pages still warm, and the pool lets go of
// blocks past kKeptBytes at once, so it never holds more than that unused.
//
// install() puts the pool under SDL (SDL_SetMemoryFunctions) before anything of SDL starts;
// smaller blocks go on to the allocator SDL had. It also holds glibc's own threshold for blocks
// mapped apart from the heap at kHeapMapFrom (see install()). The AddressSanitizer build leaves
// SDL's allocator alone, so that the sanitizer still watches the pixels of every texture. The browser build keeps SDL's own allocator:
// its memory never shrinks, whatever is freed.
#include "base/PixelSizeClass.h"

#include <cstddef>
#include <new>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bb::platform::sdl {

class PixelPool {
public:
    static constexpr std::size_t kLargeFrom = kPixelClassFrom;
    static constexpr std::size_t kKeptBytes = std::size_t{48} << 20;
    /// Blocks of the heap's own from this size on are mappings of their own (install()).
    static constexpr std::size_t kHeapMapFrom = std::size_t{4} << 20;
    /// Free memory at the top of the heap past this is given back to the system (install()).
    static constexpr std::size_t kHeapTrimFrom = std::size_t{8} << 20;

    PixelPool() = default;
    ~PixelPool();
    PixelPool(const PixelPool&) = delete;
    PixelPool& operator=(const PixelPool&) = delete;

    /// Routes SDL's allocations through the process's pool; once, before SDL allocates anything
    /// it frees later (a block SDL had before is still freed by the allocator it came from).
    static void install();
    /// Whether install() put the pool under SDL (not in the web and sanitizer builds).
    static bool installed();
    /// The process's pool that install() puts under SDL.
    static PixelPool& shared();

    /// The size a block of `bytes` (at least kLargeFrom) takes: one of eight steps per power of
    /// two, so at most an eighth is spare (pixelSizeClass).
    static std::size_t sizeClass(std::size_t bytes);

    /// A block of at least `bytes` (kLargeFrom or more) of its own mapping, from the pool where
    /// one of its class waits; its content is whatever it held (zeroed when `zeroed`). Null when
    /// the system has no memory for it.
    void* take(std::size_t bytes, bool zeroed);
    /// Gives back a block of take(); false (nothing done) for any other pointer.
    bool give(void* block);
    /// The usable size of a block of take(), 0 for any other pointer.
    std::size_t sizeOf(void* block) const;

    struct Stats {
        std::size_t liveBlocks = 0, liveBytes = 0; // handed out
        std::size_t keptBlocks = 0, keptBytes = 0; // waiting for reuse
        std::size_t reused = 0, mapped = 0;        // takes served from the pool and freshly
    };
    Stats stats() const;

private:
    mutable std::mutex m_mutex;
    std::unordered_map<void*, std::size_t> m_live;                // block -> its class size
    std::vector<std::pair<std::size_t, void*>> m_kept;           // free blocks (class size, block), oldest first
    Stats m_stats;
};

/// An allocator for the renderer's own pixel buffers: large ones from the shared pool, as SDL's
/// are once install() ran, small ones from the heap as usual.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= PixelPool::kLargeFrom)
            if (void* p = PixelPool::shared().take(bytes, false)) return static_cast<T*>(p);
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, std::size_t) {
        if (!PixelPool::shared().give(p)) ::operator delete(p);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const PoolAllocator<U>&) const { return false; }
};

template <class T> using PoolVector = std::vector<T, PoolAllocator<T>>;

} // namespace bb::platform::sdl
