#pragma once
// A box for point queries and for overlap enter/leave between nodes (the scene editor's trash).
#include "engine/Canvas.h"
#include "engine/Component.h"

#include <functional>

namespace bb::engine {

class HitArea : public Component {
public:
    HitArea() = default;
    HitArea(Vec2 size, Vec2 offset = {}) : m_size(size), m_offset(offset), m_useNodeRect(false) {}

    /// Box size and offset from the node's pivot, in the node's units; by default the node's rectangle.
    void setBox(Vec2 size, Vec2 offset = {}) { m_size = size; m_offset = offset; m_useNodeRect = false; }
    /// The box in canvas units (for a turned node, the upright box around the turned one).
    CanvasRect worldBox() const;
    /// True when a canvas point lies on the box as the node is turned and scaled.
    bool contains(Vec2 canvas) const;

    /// Overlap notifications against every other active hit area, checked once per frame.
    std::function<void(HitArea& other)> onEnter;
    std::function<void(HitArea& other)> onLeave;

    void onHide() override;
    void onDestroy() override;

private:
    Vec2 m_size;
    Vec2 m_offset;
    bool m_useNodeRect = true;
};

} // namespace bb::engine
