#pragma once
// The base of every part a node can carry (image, text, button, …) and of the app's controllers.
#include "base/Geometry.h"
#include "engine/Time.h"

namespace bb::engine {

class Node;
class Engine;
class DrawContext;

/// The pointer event kinds a part can take. A part states the kinds it handles; the dispatcher
/// gives each event to the nearest node, from the hit node upward, that handles its kind.
enum class PointerKind : unsigned {
    None = 0,
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    Enter = 1u << 3,
    Exit = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    Scroll = 1u << 8,
    AllDrag = BeginDrag | Drag | EndDrag,
    All = 0x1ff,
};
constexpr PointerKind operator|(PointerKind a, PointerKind b) {
    return static_cast<PointerKind>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasKind(PointerKind set, PointerKind kind) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(kind)) != 0;
}

/// One pointer event as a part sees it. Positions are canvas units.
struct PointerData {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this press
    float scroll = 0;    // wheel steps (positive = up), for Scroll events
    Node* pressed = nullptr; // the raycast target hit by the press, if any
    Node* hovered = nullptr; // the raycast target under the pointer now, if any
    bool dragging = false;   // the press has become a drag
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The node this part sits on (valid from the moment it is added).
    Node& node() const { return *m_node; }
    /// The engine of the node's tree; null while the node is outside any engine.
    Engine* engineOrNull() const;

    /// Per-frame work while the node is active in hierarchy (after controllers' updates).
    virtual void tick(const FrameTime&) {}
    /// Draws this part into the node's rectangle; children draw after it.
    virtual void draw(DrawContext&) {}
    /// Runs after the node's children have drawn (scroll viewports end their clip here).
    virtual void drawAfterChildren(DrawContext&) {}

    /// Pointer events of the kinds returned by pointerKinds().
    virtual PointerKind pointerKinds() const { return PointerKind::None; }
    virtual void onPointerDown(PointerData&) {}
    virtual void onPointerUp(PointerData&) {}
    virtual void onPointerClick(PointerData&) {}
    virtual void onPointerEnter(PointerData&) {}
    virtual void onPointerExit(PointerData&) {}
    virtual void onBeginDrag(PointerData&) {}
    virtual void onDrag(PointerData&) {}
    virtual void onEndDrag(PointerData&) {}
    virtual void onScroll(PointerData&) {}
    /// True when this part makes its node a target of pointer presses (images with raycast on).
    virtual bool raycastTarget() const { return false; }

    /// The node became active in hierarchy / stopped being so.
    virtual void onShow() {}
    virtual void onHide() {}
    /// The node is being destroyed (or the part removed); the tree is still intact.
    virtual void onDestroy() {}
    /// Called once, right after the part is attached to its node.
    virtual void onAttach() {}

protected:
    /// The node, or null before the part is attached.
    Node* m_nodeOrNull() const { return m_node; }

private:
    friend class Node;
    Node* m_node = nullptr;
};

} // namespace bb::engine
