#include "engine/PictureShape.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

void roundCorners(Picture& picture, float radius) {
    if (picture.empty() || !(radius > 0)) return;
    radius = std::min(radius, 0.5f * static_cast<float>(std::min(picture.width, picture.height)));
    // Only the pixels of the four corner squares can lie outside the arcs.
    const int n = static_cast<int>(std::ceil(radius));
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            // Distance from the pixel's centre to the arc's centre, in the top-left corner.
            const float dx = radius - (static_cast<float>(cx) + 0.5f);
            const float dy = radius - (static_cast<float>(cy) + 0.5f);
            if (dx <= 0 || dy <= 0) continue;
            const float coverage = std::clamp(radius + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            if (coverage >= 1) continue;
            const int xs[2] = {cx, picture.width - 1 - cx};
            const int ys[2] = {cy, picture.height - 1 - cy};
            for (int y : ys) {
                for (int x : xs) {
                    std::uint8_t* p = picture.pixel(x, y);
                    p[3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(p[3]) * coverage));
                }
            }
        }
    }
}

} // namespace bb::engine
