#include "scene/ItemCascade.h"

#include <algorithm>

namespace bb::scene {

namespace {

Vec2 into(Vec2 p, const engine::CanvasRect& area) {
    return {std::clamp(p.x, area.left, std::max(area.left, area.right())),
            std::clamp(p.y, area.bottom, std::max(area.bottom, area.top()))};
}

} // namespace

Vec2 ItemCascade::next(Vec2 wanted, const engine::CanvasRect& area) {
    // A spot outside the area (an item taller than the room in view) starts from its nearest
    // point inside.
    const Vec2 spot = into(wanted, area);
    Vec2 at = spot;
    // Lane L starts half a step up and to the right of lane L - 1, off every diagonal before it;
    // lane 0 starts on the spot itself, which is inside, so some place is always found.
    for (int tries = 0; tries <= kLanes; ++tries) {
        const float lane = static_cast<float>(m_lane) * kStep / 2;
        const float step = static_cast<float>(m_step) * kStep;
        const Vec2 candidate{spot.x + lane + step, spot.y + lane - step};
        if (area.contains(candidate)) {
            ++m_step;
            at = candidate;
            break;
        }
        m_step = 0;
        m_lane = (m_lane + 1) % kLanes;
    }
    // In a corner too tight for any second place of the cascade, the item still moves a step
    // away from the one before, in the first direction with room.
    if (m_placed && at == m_last) {
        for (Vec2 d : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}, Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, -1}, Vec2{0, 1}}) {
            const Vec2 moved = into({at.x + d.x * kStep, at.y + d.y * kStep}, area);
            if (moved != m_last) {
                at = moved;
                break;
            }
        }
    }
    m_last = at;
    m_placed = true;
    return at;
}

} // namespace bb::scene
