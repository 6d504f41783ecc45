#pragma once
// An RGBA pixel buffer, 8 bits per channel, straight alpha, rows top to bottom.
#include "base/Geometry.h"

#include <cstdint>
#include <vector>

namespace bb {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    Picture() = default;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    /// A copy of the given rectangle; parts outside the picture come out transparent black.
    Picture crop(RectI r) const;
};

} // namespace bb
