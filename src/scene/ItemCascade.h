#pragma once
// Where a newly added item lands. Every item has one spot of its own in the catalogue, so a
// child who taps the same balloon again and again would see one balloon: each new item is moved
// a little further along a diagonal from its spot instead, down and to the right, and when the
// next step would leave the part of the scene in view, the cascade starts again at the spot on
// a lane beside the last one. Every lane and step gives another place, so two items added one
// after the other never share one.
#include "base/Geometry.h"
#include "engine/Canvas.h"

namespace bb::scene {

class ItemCascade {
public:
    /// The distance between two items of one lane along each axis, and between two lanes.
    static constexpr float kStep = 40;
    static constexpr int kLanes = 4;

    /// The place of the next new item whose catalogue spot is `spot`: always a point inside
    /// `area` (where the item's centre may go so that it shows whole), and never the place
    /// given just before.
    Vec2 next(Vec2 spot, const engine::CanvasRect& area);
    /// The next item lands on its own spot again (a new scene).
    void reset() {
        m_step = 0;
        m_lane = 0;
        m_placed = false;
    }

private:
    int m_step = 0;
    int m_lane = 0;
    bool m_placed = false;
    Vec2 m_last;
};

} // namespace bb::scene
