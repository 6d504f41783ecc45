/*
 * Fits a canvas with its origin at the centre and y pointing up into a window whose y points down.
 * The constructor fixes scale and canvas size once; the conversions only apply them, and each
 * toCanvas() undoes its toWindow().
 */
#include "engine/Canvas.h"

#include <algorithm>

namespace bb::engine {

CanvasRect CanvasRect::intersect(const CanvasRect& o) const {
    float l = std::max(left, o.left);
    float b = std::max(bottom, o.bottom);
    float r = std::min(right(), o.right());
    float t = std::min(top(), o.top());
    // Rectangles that only touch count as empty too. {0, 0, 10, 10} and {20, 0, 10, 10} give {20,
    // 0, 0, 0}, never a negative size.
    if (r <= l || t <= b) return {l, b, 0, 0};
    return {l, b, r - l, t - b};
}

CanvasMapping::CanvasMapping(int windowWidth, int windowHeight)
    : m_windowWidth(windowWidth), m_windowHeight(windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    // The smaller ratio makes the whole base canvas fit in the window.
    m_scale = std::min(w / kCanvasWidth, h / kCanvasHeight);
    // The side that has room grows to fill the window, up to the widest or narrowest shape.
    const float aspect = std::clamp(w / h, kCanvasNarrowestAspect, kCanvasWidestAspect);
    if (aspect >= kCanvasWidth / kCanvasHeight)
        m_canvas = {std::max(kCanvasWidth, std::min(w / m_scale, kCanvasHeight * aspect)), kCanvasHeight};
    else
        m_canvas = {kCanvasWidth, std::max(kCanvasHeight, std::min(h / m_scale, kCanvasWidth / aspect))};
}

Vec2 CanvasMapping::toWindow(Vec2 c) const {
    return {m_windowWidth * 0.5f + c.x * m_scale - m_origin.x, m_windowHeight * 0.5f - c.y * m_scale - m_origin.y};
}

Vec2 CanvasMapping::toCanvas(Vec2 w) const {
    return {(w.x + m_origin.x - m_windowWidth * 0.5f) / m_scale, (m_windowHeight * 0.5f - w.y - m_origin.y) / m_scale};
}

RectF CanvasMapping::toWindow(const CanvasRect& c) const {
    Vec2 topLeft = toWindow(Vec2{c.left, c.top()});
    return {topLeft.x, topLeft.y, c.width * m_scale, c.height * m_scale};
}

CanvasRect CanvasMapping::toCanvas(const RectF& w) const {
    // Window y grows downwards, so the bottom edge is y + h.
    Vec2 bottomLeft = toCanvas(Vec2{w.x, w.y + w.h});
    return {bottomLeft.x, bottomLeft.y, w.w / m_scale, w.h / m_scale};
}

} // namespace bb::engine
