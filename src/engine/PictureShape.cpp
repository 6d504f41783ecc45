/*
 * Softens picture corners by scaling alpha, and tells whether a canvas point touches the visible
 * part of a node's picture. For a hit test, the node's picture name leads to a grid of solid
 * cells, built from the decoded picture on first request and then cached. The point and a ring
 * around it are turned back into fractions of the picture and looked up in that grid until one is
 * solid. The cache is filled without a lock.
 */
#include "engine/PictureShape.h"

#include "engine/AssetStore.h"
#include "engine/Image.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

void roundCorners(Picture& picture, float radius) {
    // Written as a negation so that a NaN radius is turned away too.
    if (picture.empty() || !(radius > 0)) return;
    radius = std::min(radius, 0.5f * static_cast<float>(std::min(picture.width, picture.height)));
    // Only the pixels of the four corner squares can lie outside the arcs.
    const int n = static_cast<int>(std::ceil(radius));
    for (int cy = 0; cy < n; ++cy) {
        for (int cx = 0; cx < n; ++cx) {
            // Distance from the pixel's centre to the arc's centre, in the top-left corner.
            const float dx = radius - (static_cast<float>(cx) + 0.5f);
            const float dy = radius - (static_cast<float>(cy) + 0.5f);
            // Also keeps the middle line of an odd side from being scaled twice: at width 5 and
            // radius 2.5, cx 2 is its own mirror and has dx 0.
            if (dx <= 0 || dy <= 0) continue;
            // With radius 4, pixel (0, 0) lies 4.95 from the arc's centre and gets 0, pixel (1, 0)
            // lies 4.30 away and keeps about 0.2, and pixel (1, 1) at 3.54 keeps about 0.96.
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

AlphaShape::AlphaShape(const Picture& picture) {
    if (picture.empty()) return;
    // Rounded up so that a partial cell at the edge is counted: 301 pixels take 76 columns.
    m_columns = (picture.width + kCell - 1) / kCell;
    m_rows = (picture.height + kCell - 1) / kCell;
    m_solid.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), 0);
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y / kCell) * static_cast<std::size_t>(m_columns);
        for (int x = 0; x < picture.width; ++x)
            if (picture.pixel(x, y)[3] > kSolidAlpha) m_solid[row + static_cast<std::size_t>(x / kCell)] = 1;
    }
}

bool AlphaShape::solidAt(float u, float v) const {
    if (m_solid.empty() || !(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return false;
    // A u of exactly 1 would index one past the last column, so it is pulled back into it.
    const int c = std::min(m_columns - 1, static_cast<int>(u * static_cast<float>(m_columns)));
    const int r = std::min(m_rows - 1, static_cast<int>(v * static_cast<float>(m_rows)));
    return m_solid[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_columns) + static_cast<std::size_t>(c)] != 0;
}

const AlphaShape* PictureShapes::shape(std::string_view picture) {
    if (auto it = m_shapes.find(picture); it != m_shapes.end()) return it->second.get();
    auto decoded = m_assets.decodePicture(picture);
    auto made = decoded ? std::make_unique<AlphaShape>(*decoded) : nullptr;
    // Taken before the move empties `made`. The pointer stays good as long as this object, since
    // entries are never removed or replaced.
    const AlphaShape* out = made.get();
    // A picture that cannot be read is not tried again.
    m_shapes.emplace(std::string(picture), std::move(made));
    return out;
}

bool PictureShapes::shows(const Node& node, Vec2 canvas, float reach) {
    const Image* image = node.get<Image>();
    if (!image || image->picture().empty() || image->mode() != ImageMode::Simple || image->cover() ||
        image->preserveAspect())
        return true;
    const AlphaShape* s = shape(image->picture());
    if (!s) return true;
    const NodeTransform t = node.worldTransform();
    const CanvasRect rect = node.rectFor(t.upright());
    if (rect.empty()) return false;
    // The point and a ring around it, a fingertip wide, each turned back into the picture.
    constexpr int kRing = 8;
    for (int k = -1; k < kRing; ++k) {
        Vec2 p = canvas;
        if (k >= 0) {
            const float a = static_cast<float>(k) * 6.2831853f / kRing;
            p = canvas + Vec2{std::cos(a), std::sin(a)} * reach;
        }
        const Vec2 q = t.unturn(p);
        float u = (q.x - rect.left) / rect.width;
        // Canvas y grows upwards while picture rows run down, so v is measured from the
        // rectangle's top.
        float v = (rect.top() - q.y) / rect.height;
        // A mirrored picture shows its left on the right.
        if (t.scale.x < 0) u = 1 - u;
        if (t.scale.y < 0) v = 1 - v;
        if (s->solidAt(u, v)) return true;
    }
    return false;
}

} // namespace bb::engine
