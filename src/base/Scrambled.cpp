/*
 * Draws one random key on first use and keeps it, because a scrambled value can be read back only
 * with the key it was stored with.
 */
#include "base/Scrambled.h"

#include <random>

namespace bb {

std::uint64_t scrambleKey() {
    static const std::uint64_t key = [] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ 0x9E3779B97F4A7C15ull;
    }();
    return key;
}

} // namespace bb
