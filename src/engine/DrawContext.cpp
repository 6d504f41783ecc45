/*
 * Turns canvas-space draw requests into renderer calls, using the transform, rectangle, opacity
 * and tint that setNodeState stored for the current node. Those must therefore be set before a
 * part draws. Clips form a stack that outlives single nodes, so each push needs its pop once the
 * children are done.
 */
#include "engine/DrawContext.h"

#include <cmath>

namespace bb::engine {

void DrawContext::drawTexture(const platform::Texture& texture, const CanvasRect& dst, Color color, RectF src,
                              bool flipX, bool flipY) {
    platform::DrawParams p;
    p.src = src;
    p.dst = m_mapping.toWindow(dst);
    Color c = color * m_tint;
    c.a *= m_opacity;
    // A fully transparent draw leaves before the renderer call and is not counted.
    if (c.a <= 0) return;
    p.tint = c;
    p.flipX = flipX;
    p.flipY = flipY;
    if (m_transform.angle != 0) {
        p.dst = turned(p.dst);
        p.angleDegrees = m_transform.angle;
    }
    m_renderer.draw(texture, p);
    ++m_drawCalls;
}

// Only the centre moves; the caller passes the angle on separately. With the node's centre at
// (100, 100) and an angle of 90, a part centred at (150, 100) lands at (100, 150), straight below.
RectF DrawContext::turned(const RectF& upright) const {
    if (m_transform.angle == 0) return upright;
    // Window y points down, so a clockwise turn on screen is the usual positive one there.
    const RectF node = windowRect();
    const float cx = node.x + node.w / 2, cy = node.y + node.h / 2;
    const float dx = upright.x + upright.w / 2 - cx, dy = upright.y + upright.h / 2 - cy;
    const double a = static_cast<double>(m_transform.angle) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    const float x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
    return {x - upright.w / 2, y - upright.h / 2, upright.w, upright.h};
}

void DrawContext::drawPlaceholder(const CanvasRect& dst) {
    RectF r = m_mapping.toWindow(dst);
    float a = m_opacity;
    if (a <= 0) return;
    Color magenta{1, 0, 1, a};
    // The outline is 4% of the shorter side, 8 pixels for a 300 x 200 box, and never thinner than
    // 2.
    float t = std::max(2.0f, std::min(r.w, r.h) * 0.04f);
    m_renderer.fillRect(r, Color{1, 0, 1, 0.15f * a});
    m_renderer.fillRect({r.x, r.y, r.w, t}, magenta);
    m_renderer.fillRect({r.x, r.y + r.h - t, r.w, t}, magenta);
    m_renderer.fillRect({r.x, r.y, t, r.h}, magenta);
    m_renderer.fillRect({r.x + r.w - t, r.y, t, r.h}, magenta);
    m_drawCalls += 5;
}

void DrawContext::pushClip(const CanvasRect& canvas) {
    // Each entry is already cut by the ones under it, so applyClip needs only the top one.
    CanvasRect c = m_clips.empty() ? canvas : m_clips.back().intersect(canvas);
    m_clips.push_back(c);
    applyClip();
}

void DrawContext::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

std::optional<CanvasRect> DrawContext::clip() const {
    if (m_clips.empty()) return std::nullopt;
    return m_clips.back();
}

void DrawContext::applyClip() {
    if (m_clips.empty()) {
        m_renderer.setClip(std::nullopt);
        return;
    }
    RectF w = m_mapping.toWindow(m_clips.back());
    // Rounds outward so partly covered edge pixels stay visible: x 10.4 with width 20.2 becomes 10
    // to 31, 21 pixels wide.
    int x0 = static_cast<int>(std::floor(w.x)), y0 = static_cast<int>(std::floor(w.y));
    int x1 = static_cast<int>(std::ceil(w.x + w.w)), y1 = static_cast<int>(std::ceil(w.y + w.h));
    m_renderer.setClip(RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

} // namespace bb::engine
