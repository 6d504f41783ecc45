/*
 * Works out where a hit area's box lies on the canvas and whether a point is on it, and tells the
 * engine when the area hides or is destroyed.
 */
#include "engine/HitArea.h"

#include "engine/Engine.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

namespace {

/// The box upright (before the node's turn), about the point its offset names.
CanvasRect uprightBox(Vec2 size, Vec2 offset, const NodeTransform& t) {
    Vec2 c = t.upright().apply(offset);
    // A mirrored node has a negative scale, so the absolute value keeps width and height positive.
    float w = std::abs(size.x * t.scale.x), h = std::abs(size.y * t.scale.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

} // namespace

CanvasRect HitArea::worldBox() const {
    if (m_useNodeRect) return node().worldRect();
    const NodeTransform t = node().worldTransform();
    const CanvasRect r = uprightBox(m_size, m_offset, t);
    if (t.angle == 0) return r;
    // The box around its four corners, turned about the node's pivot.
    float l = 0, ri = 0, b = 0, top = 0;
    const Vec2 corners[4] = {{r.left, r.bottom}, {r.right(), r.bottom}, {r.left, r.top()}, {r.right(), r.top()}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c = t.origin + turnedClockwise(corners[i] - t.origin, t.angle);
        // The first corner seeds all four bounds; starting from zero would stretch the box to the
        // canvas origin.
        if (i == 0) l = ri = c.x, b = top = c.y;
        l = std::min(l, c.x), ri = std::max(ri, c.x), b = std::min(b, c.y), top = std::max(top, c.y);
    }
    return {l, b, ri - l, top - b};
}

bool HitArea::contains(Vec2 canvas) const {
    const NodeTransform t = node().worldTransform();
    if (t.angle == 0) return worldBox().contains(canvas);
    // Turning the point back, not the box, leaves out the corners that worldBox adds around a
    // turned box.
    const Vec2 p = t.unturn(canvas);
    if (m_useNodeRect) return node().rectFor(t.upright()).contains(p);
    return uprightBox(m_size, m_offset, t).contains(p);
}

void HitArea::onHide() {
    if (Engine* e = engineOrNull()) e->hitAreaGone(*this);
}

// onLeave handlers take the area by reference, so they must run before it is gone.
void HitArea::onDestroy() {
    if (Engine* e = engineOrNull()) e->hitAreaGone(*this);
}

} // namespace bb::engine
