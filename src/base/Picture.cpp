/*
 * Copies the overlap of rectangle and picture row by row into a zeroed buffer.
 */
#include "base/Picture.h"

#include <cstring>

namespace bb {

Picture Picture::crop(RectI r) const {
    Picture out(std::max(r.w, 0), std::max(r.h, 0));
    for (int y = 0; y < out.height; ++y) {
        int sy = r.y + y;
        if (sy < 0 || sy >= height) continue;
        // With width 10, r.x = -2 and r.w = 5, x0 is 2 and x1 is 5: three pixels, read from column
        // 0.
        int x0 = std::max(0, -r.x), x1 = std::min(out.width, width - r.x);
        if (x1 <= x0) continue;
        std::memcpy(out.pixel(x0, y), pixel(r.x + x0, sy), static_cast<std::size_t>(x1 - x0) * 4);
    }
    return out;
}

} // namespace bb
