/*
 * Works out a hit area's canvas box from its node's transform and reports the area to the engine
 * when it hides or is destroyed.
 */
#include "engine/HitArea.h"

#include "engine/Engine.h"
#include "engine/Node.h"

#include <cmath>

namespace bb::engine {

CanvasRect HitArea::worldBox() const {
    if (m_useNodeRect) return node().worldRect();
    NodeTransform t = node().worldTransform();
    Vec2 c = t.apply(m_offset);
    // A mirrored node has negative scale.
    float w = std::abs(m_size.x * t.scale.x), h = std::abs(m_size.y * t.scale.y);
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void HitArea::onHide() {
    if (Engine* e = engineOrNull()) e->hitAreaGone(*this);
}

void HitArea::onDestroy() {
    if (Engine* e = engineOrNull()) e->hitAreaGone(*this);
}

} // namespace bb::engine
