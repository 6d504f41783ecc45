#pragma once
// A viewport that clips and scrolls its content child: drag with inertia and soft edges, the
// mouse wheel, and a normalised position (vertical 1 = top, horizontal 0 = left).
#include "engine/Component.h"
#include "engine/Node.h"

#include <functional>
#include <string>

namespace bb::engine {

class ScrollView : public Component {
public:
    ScrollView() = default;
    explicit ScrollView(std::string contentName) : m_contentName(std::move(contentName)) {}

    /// The content node (a child of the viewport), found by name on first use.
    Node* content() const;
    void setContent(Node& content);
    void setContentName(std::string name) { m_contentName = std::move(name); m_content = nullptr; }

    bool vertical() const { return m_vertical; }
    bool horizontal() const { return m_horizontal; }
    void setDirections(bool vertical, bool horizontal) { m_vertical = vertical; m_horizontal = horizontal; }

    /// 0..1 per axis; x 0 = left edge shown, y 1 = top edge shown. Content that fits gives 0 (x) / 1 (y).
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);

    /// Current fling speed in canvas units per second (0 when resting).
    Vec2 velocity() const { return m_velocity; }
    void stopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }
    /// Canvas units moved per wheel step.
    void setWheelStep(float units) { m_wheelStep = units; }

    /// Called whenever the content moves (by drag, fling, wheel or code).
    std::function<void(Vec2 normalized)> onScrolled;

    PointerKind pointerKinds() const override;
    void onBeginDrag(PointerData&) override;
    void onDrag(PointerData&) override;
    void onEndDrag(PointerData&) override;
    void onScroll(PointerData&) override;
    void tick(const FrameTime&) override;
    void draw(DrawContext& ctx) override;
    void drawAfterChildren(DrawContext& ctx) override;

    /// How far the content overflows the viewport on each axis, in canvas units (0 when it fits).
    Vec2 overflow() const;
    /// How far the content is pulled past an edge, in canvas units (0 inside the range).
    Vec2 edgeOffset() const;

private:
    /// Lists shorter than this are not worth culling.
    static constexpr std::size_t kCullFrom = 32;

    void moveContent(Vec2 canvasDelta);
    /// Culls the content's children far outside the viewport, un-culls the rest.
    void cullRows(const CanvasRect& viewport);

    std::string m_contentName = "Content";
    mutable Node* m_content = nullptr;
    mutable AliveToken m_contentAlive;
    bool m_vertical = true;
    bool m_horizontal = false;
    bool m_dragging = false;
    Vec2 m_velocity;
    Vec2 m_lastDragDelta;
    float m_lastDragDt = 0;
    float m_wheelStep = 80;
    bool m_clipPushed = false;
};

} // namespace bb::engine
