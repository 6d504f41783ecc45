#pragma once
// The design canvas (1080 x 1920 units, portrait, y up, origin at the centre) and its fit into
// the window: uniform scale, centred, letterboxed.
#include "base/Geometry.h"

namespace bb::engine {

inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

/// A rectangle in canvas units: left, bottom, width, height (y grows upward).
struct CanvasRect {
    float left = 0, bottom = 0, width = 0, height = 0;
    constexpr float right() const { return left + width; }
    constexpr float top() const { return bottom + height; }
    constexpr Vec2 center() const { return {left + width / 2, bottom + height / 2}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= left && p.x <= right() && p.y >= bottom && p.y <= top();
    }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    /// The common part of two rectangles (empty when they do not meet).
    CanvasRect intersect(const CanvasRect& o) const;
    bool overlaps(const CanvasRect& o) const { return !intersect(o).empty(); }
    constexpr bool operator==(const CanvasRect&) const = default;
};

class CanvasMapping {
public:
    CanvasMapping() = default;
    /// The fit of the canvas into a window of the given pixel size.
    CanvasMapping(int windowWidth, int windowHeight);

    /// Window pixels per canvas unit.
    float scale() const { return m_scale; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }

    /// Points and rectangles between canvas units (y up) and window pixels (y down).
    Vec2 toWindow(Vec2 canvas) const;
    Vec2 toCanvas(Vec2 window) const;
    RectF toWindow(const CanvasRect& canvas) const;
    CanvasRect toCanvas(const RectF& window) const;
    /// The canvas area in window pixels (inside the letterbox bars).
    RectF canvasArea() const { return toWindow(CanvasRect{-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth, kCanvasHeight}); }

private:
    int m_windowWidth = static_cast<int>(kCanvasWidth);
    int m_windowHeight = static_cast<int>(kCanvasHeight);
    float m_scale = 1;
};

} // namespace bb::engine
