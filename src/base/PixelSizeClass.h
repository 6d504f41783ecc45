#pragma once
// The sizes large pixel buffers are made in: eight steps per power of two from 256 KiB. A buffer
// made in its class leaves, when it is freed, room that any later buffer of its class fits
// exactly, so screens that open and close with pictures of ever other sizes do not leave the
// memory in pieces too small for the next ones.
#include <cstddef>

namespace bb {

/// Buffers below this are left to the allocator's own size classes.
inline constexpr std::size_t kPixelClassFrom = std::size_t{256} << 10;

/// The class a buffer of `bytes` is made in (at least kPixelClassFrom, at most an eighth more).
constexpr std::size_t pixelSizeClass(std::size_t bytes) {
    if (bytes < kPixelClassFrom) bytes = kPixelClassFrom;
    std::size_t power = kPixelClassFrom;
    while (power <= bytes / 2) power *= 2;
    const std::size_t step = power / 8;
    return (bytes + step - 1) / step * step;
}

} // namespace bb
