#pragma once
// The canvas (portrait, y up, origin at the centre) and its fit into the window. Layouts are
// designed for the reference size, 1080 x 1920 units, which always fits inside the window at one
// uniform scale; the canvas's longer side then grows to the window's shape, so a tall phone gets
// a taller canvas and a tablet a wider one, and nothing is cut off or left black. Only shapes
// beyond the portrait range the app is made for (wider than 3:4 or narrower than 9:21) keep
// black bars, because no layout was designed to be spread that far.
#include "base/Geometry.h"

namespace bb::engine {

/// The reference canvas every layout is designed for.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
/// The widest and the narrowest shape (width / height) the canvas grows to.
inline constexpr float kCanvasWidestAspect = 3.0f / 4.0f;
inline constexpr float kCanvasNarrowestAspect = 9.0f / 21.0f;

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

    /// The canvas's size in units for this window: at least the reference size, grown to the
    /// window's shape.
    Vec2 canvasSize() const { return m_canvas; }
    /// The whole canvas in canvas units, centred on the origin.
    CanvasRect canvasRect() const { return {-m_canvas.x / 2, -m_canvas.y / 2, m_canvas.x, m_canvas.y}; }

    /// Points and rectangles between canvas units (y up) and window pixels (y down).
    Vec2 toWindow(Vec2 canvas) const;
    Vec2 toCanvas(Vec2 window) const;
    RectF toWindow(const CanvasRect& canvas) const;
    CanvasRect toCanvas(const RectF& window) const;
    /// The canvas area in window pixels: the whole window, unless its shape lies beyond the
    /// portrait range.
    RectF canvasArea() const { return toWindow(canvasRect()); }
    /// The same fit, with window pixel `origin` (x, y down) moved to (0, 0): for drawing one part
    /// of the window into a target of that part's size.
    CanvasMapping shiftedTo(Vec2 origin) const {
        CanvasMapping m = *this;
        m.m_origin = {m_origin.x + origin.x, m_origin.y + origin.y};
        return m;
    }

private:
    int m_windowWidth = static_cast<int>(kCanvasWidth);
    int m_windowHeight = static_cast<int>(kCanvasHeight);
    float m_scale = 1;
    Vec2 m_canvas{kCanvasWidth, kCanvasHeight};
    Vec2 m_origin{0, 0};
};

} // namespace bb::engine
