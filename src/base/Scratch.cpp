/*
 * Takes a block from mmap or malloc and notes which in m_mapped, because release() must return it
 * the same way; moves therefore carry pointer, size and flag together.
 */
#include "base/Scratch.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define BB_POPULATE 1
#endif

namespace bb {

#ifdef BB_POPULATE
namespace {
// Below this a buffer comes from the allocator, whose small blocks are mostly in memory already.
constexpr std::size_t kMapFrom = std::size_t(1) << 20;
} // namespace
#endif

Scratch::Scratch(std::size_t size, Use use) : m_size(size) {
    if (size == 0) return;
    void* p = nullptr;
#ifdef BB_POPULATE
    if (use == Use::Whole && size >= kMapFrom) {
        p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        // A refused mapping is not yet an error: m_mapped stays false and malloc is tried below.
        if (p == MAP_FAILED) p = nullptr;
        m_mapped = p != nullptr;
    }
#else
    (void)use;
#endif
    if (!p) p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    m_data = static_cast<std::uint8_t*>(p);
}

Scratch::~Scratch() { release(); }

Scratch::Scratch(Scratch&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, false)) {}

Scratch& Scratch::operator=(Scratch&& other) noexcept {
    // A self-move would otherwise free the block and leave a null pointer with the old size.
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

// Clears only the pointer, so a second call does nothing; m_size, which munmap needs, must still
// be the old one here and is stale afterwards.
void Scratch::release() {
    if (!m_data) return;
#ifdef BB_POPULATE
    if (m_mapped) {
        munmap(m_data, m_size);
        m_data = nullptr;
        return;
    }
#endif
    std::free(m_data);
    m_data = nullptr;
}

} // namespace bb
