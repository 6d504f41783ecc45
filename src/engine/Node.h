#pragma once
// The node tree: every object on a screen is a Node with a name, an active flag, a local
// placement relative to its parent's rectangle, children in draw order and optional parts.
#include "base/Geometry.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/InterfaceThread.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bb::engine {

class Screen;

/// Tells whether a node still exists; tweens and callbacks keep one instead of a raw pointer.
class AliveToken {
public:
    AliveToken() = default;
    explicit AliveToken(std::weak_ptr<void> flag) : m_flag(std::move(flag)) {}
    bool alive() const { return !m_flag.expired(); }
    explicit operator bool() const { return alive(); }

private:
    std::weak_ptr<void> m_flag;
};

/// Turns a canvas vector (y up) clockwise as seen on screen by `degrees`.
Vec2 turnedClockwise(Vec2 v, float degrees);

/// Where a node sits in the canvas: the canvas point of its pivot, its total (signed) scale and
/// its total turn. A node is scaled (and mirrored) first, then turned about its pivot, so a
/// mirrored picture turns the way the child turned it.
struct NodeTransform {
    Vec2 origin;
    Vec2 scale{1, 1};
    /// Degrees, clockwise as seen on screen, about the origin.
    float angle = 0;
    /// A point given relative to the node's pivot, in the node's own units, mapped to canvas units.
    Vec2 apply(Vec2 local) const {
        const Vec2 v = local * scale;
        return origin + (angle == 0 ? v : turnedClockwise(v, angle));
    }
    /// The same transform without its turn (the frame the node's rectangle is upright in).
    NodeTransform upright() const { return {origin, scale, 0}; }
    /// A canvas point in that upright frame: turned back about the origin.
    Vec2 unturn(Vec2 canvas) const { return angle == 0 ? canvas : origin + turnedClockwise(canvas - origin, -angle); }
};

class Node {
public:
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // Identity.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }

    // Activity. Changing it notifies onShow/onHide on every part of the nodes whose
    // activeInHierarchy changes.
    void setActive(bool active);
    bool activeSelf() const { return m_active; }
    /// True if this node and all its ancestors are active (and none is being destroyed).
    bool activeInHierarchy() const;
    /// A culled node stays active but the frame's update, draw, picking and hit-area walks pass
    /// over its subtree: a list row far outside its viewport (its scroll view sets this before
    /// every draw). It keeps its state and gets no onHide.
    void setCulled(bool culled) { m_culled = culled; }
    bool culled() const { return m_culled; }

    // Placement. Position is relative to the anchor point in the parent's rectangle, in the
    // parent's units; the pivot (fractions of this node's size) sits at that position.
    const Vec3& position() const { return m_position; }
    void setPosition(Vec3 p) { BB_ON_INTERFACE_THREAD(); m_position = p; }
    void setPosition(Vec2 p) { BB_ON_INTERFACE_THREAD(); m_position.x = p.x; m_position.y = p.y; }
    Vec2 position2() const { return {m_position.x, m_position.y}; }
    /// Local scale; a negative x mirrors the node and its subtree.
    Vec2 scale() const { return m_scale; }
    void setScale(Vec2 s) { BB_ON_INTERFACE_THREAD(); m_scale = s; }
    /// The scale the node comes to rest at: the end of a running scale tween, else its scale.
    /// Texts are rasterised for the resting size, so an animation only draws them scaled.
    Vec2 restingScale() const { return m_hasScaleGoal ? m_scaleGoal : m_scale; }
    void setScaleGoal(Vec2 goal) { m_scaleGoal = goal; m_hasScaleGoal = true; }
    /// Local turn in degrees, clockwise as seen on screen, about the pivot (after the scale, so a
    /// mirrored node turns the way it is seen to turn). Scene objects are turned; the interface is
    /// not, and a turned node's scale is kept the same on both axes (a mirror's sign apart).
    float rotation() const { return m_rotation; }
    void setRotation(float degrees) { BB_ON_INTERFACE_THREAD(); m_rotation = degrees; }
    void clearScaleGoal() { m_hasScaleGoal = false; }
    /// The product of this node's and its ancestors' resting scales.
    Vec2 restingWorldScale() const;
    /// Rectangle size in this node's own units (before any scale). For stretched nodes this is
    /// derived from the parent each time it is read.
    Vec2 size() const;
    void setSize(Vec2 s) { BB_ON_INTERFACE_THREAD(); m_size = s; }
    /// Anchor in the parent's rectangle: (0, 0) bottom-left, (0.5, 0.5) centre (default), (0, 1) top-left.
    Vec2 anchor() const { return m_anchor; }
    void setAnchor(Vec2 a) { BB_ON_INTERFACE_THREAD(); m_anchor = a; }
    /// Pivot as fractions of this node's size; (0.5, 0.5) is its centre (default). On a stretched
    /// axis the pivot is the centre.
    Vec2 pivot() const { return {m_stretchX ? 0.5f : m_pivot.x, m_stretchY ? 0.5f : m_pivot.y}; }
    void setPivot(Vec2 p) { BB_ON_INTERFACE_THREAD(); m_pivot = p; }
    /// Stretch: the rectangle fills the parent's rectangle less the insets (left, bottom, right, top).
    void setStretch(bool on, float left = 0, float bottom = 0, float right = 0, float top = 0);
    /// Stretch along one axis only: a bar as wide as the screen keeps its own height and sits at
    /// its anchor's height, a column as tall as the screen keeps its width. Insets are left and
    /// right for x, bottom and top for y.
    void setStretchX(bool on, float left = 0, float right = 0);
    void setStretchY(bool on, float bottom = 0, float top = 0);
    /// True when the node stretches along both axes.
    bool stretched() const { return m_stretchX && m_stretchY; }
    bool stretchedX() const { return m_stretchX; }
    bool stretchedY() const { return m_stretchY; }

    /// Multiplies the alpha of this node's whole subtree.
    float opacity() const { return m_opacity; }
    void setOpacity(float o) { BB_ON_INTERFACE_THREAD(); m_opacity = o; }
    /// This node's opacity times all its ancestors'.
    float effectiveOpacity() const;

    // Drawing-only adjustments (the buttons' pressed look): the subtree is drawn scaled about
    // its rectangle's centre and tinted, without moving it for hit tests or layout.
    void setDrawAdjust(float scale, Color tint) {
        BB_ON_INTERFACE_THREAD();
        m_drawScale = scale;
        m_drawTint = tint;
    }
    float drawScale() const { return m_drawScale; }
    Color drawTint() const { return m_drawTint; }

    // Geometry in canvas units.
    NodeTransform worldTransform() const;
    /// The node's rectangle in canvas units (y up), scaled by its and its ancestors' scales; for a
    /// turned node the upright box around the turned rectangle.
    CanvasRect worldRect() const;
    /// The canvas point of the pivot.
    Vec2 worldPosition() const { return worldTransform().origin; }
    /// Moves the node so that its pivot lands on a canvas point (z unchanged).
    void setWorldPosition(Vec2 canvas);
    /// The product of this node's and its ancestors' scales.
    Vec2 worldScale() const { return worldTransform().scale; }
    /// The transform a child would get from this node's transform (used by the draw walk).
    NodeTransform childTransform(const NodeTransform& mine, const Node& child) const;
    /// The rectangle of a node with a given transform (for a turned one, the box around it).
    CanvasRect rectFor(const NodeTransform& t) const;
    /// The rectangle as it is drawn before the turn: the node's own size, centred where the turned
    /// rectangle's centre is, so that turning it about its centre by t.angle shows the node.
    /// The same as rectFor when nothing is turned.
    CanvasRect drawRectFor(const NodeTransform& t) const;

    // Presses. A control may take presses beyond its rectangle, so that a small picture still
    // gives a finger-sized target: its hit box is the rectangle grown by these margins.
    /// Margins in the node's own units, as seen unmirrored: left, bottom, right, top.
    void setHitPadding(float left, float bottom, float right, float top);
    const std::array<float, 4>& hitPadding() const { return m_hitPadding; }
    /// The box that takes presses, for a given transform and in canvas units.
    CanvasRect hitRectFor(const NodeTransform& t) const;
    CanvasRect worldHitRect() const { return hitRectFor(worldTransform()); }
    /// True when a canvas point lies on the hit box as turned with the node.
    bool hitContains(const NodeTransform& t, Vec2 canvas) const;

    // Tree. Later children draw in front. The tree and the setters that change what is drawn
    // belong to the interface thread (debug builds check it).
    Node* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    Node& child(std::size_t i) const { return *m_children[i]; }
    /// Adds at the end (front-most); returns the added node. A node that already has a parent, or
    /// that this node lies below (itself included), breaks a precondition (base/Check.h): it is
    /// refused and left where it is, never deleted.
    Node& addChild(std::unique_ptr<Node> child);
    Node& createChild(std::string name);
    /// Takes a child out of this node and hands it to the caller; null (a broken precondition)
    /// when it is not a child of this node.
    std::unique_ptr<Node> detachChild(Node& child);
    /// Moves this node under another parent (at the end), keeping its local placement. Nothing
    /// happens when it is there already; a node without a parent (owned outside the tree) or a
    /// move below itself breaks a precondition and is refused.
    void setParent(Node& newParent);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// True when `other` is this node or one of its ancestors.
    bool isDescendantOf(const Node& other) const;
    /// Removes the node at the engine's next safe point of the frame (at once outside an engine).
    /// Parts get onHide (when shown) and onDestroy before it goes.
    void destroy();
    bool destroying() const { return m_destroying; }
    /// True when this node or one of its ancestors is being destroyed.
    bool goingAway() const;
    /// Destroys all children (deferred like destroy()).
    void destroyChildren();

    // Lookup among descendants (not this node), depth-first, first match.
    Node* find(std::string_view name) const;
    /// "A/B/C": a descendant named A, below it one named B, below that one named C.
    Node* findPath(std::string_view path) const;
    Node* findByTag(std::string_view tag) const;
    /// Calls `fn` on this node and every descendant in draw order.
    void visit(const std::function<void(Node&)>& fn);
    /// "Root/Panel/Button": names from the layer root down, for messages.
    std::string path() const;

    // Parts.
    template <typename T, typename... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto part = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *part;
        attach(std::move(part));
        return ref;
    }
    template <typename T>
    T* get() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Adds a part made elsewhere (controllers made by name).
    Component& addComponent(std::unique_ptr<Component> part) {
        Component& ref = *part;
        attach(std::move(part));
        return ref;
    }
    /// The part of type T, added when missing.
    template <typename T>
    T& getOrAdd() {
        if (T* t = get<T>()) return *t;
        return add<T>();
    }
    template <typename T>
    bool remove() {
        if (T* t = get<T>()) return removeComponent(*t);
        return false;
    }
    bool removeComponent(Component& part);
    std::size_t componentCount() const { return m_components.size(); }
    Component& component(std::size_t i) const { return *m_components[i]; }
    /// The union of the pointer kinds of this node's parts.
    PointerKind pointerKinds() const;
    /// True when a part makes this node a press target.
    bool raycastTarget() const;

    // Ownership and life.
    AliveToken aliveToken() const { return AliveToken(m_alive); }
    /// The engine this node's tree belongs to (null for a detached tree).
    Engine* engine() const;
    /// The screen (or layer) this node's tree belongs to (null for a detached tree).
    Screen* screen() const;
    /// Makes this node the root of a layer of the engine (the screen manager does this).
    void setRootOf(Engine* engine, Screen* screen) { m_engine = engine; m_screen = screen; }

    /// Adds a child as addChild does, with its preconditions, but without onShow notifications
    /// (the screen builder notifies after binding).
    Node& addChildQuiet(std::unique_ptr<Node> child);
    /// Sends onShow (true) or onHide (false) to the parts of this subtree's active nodes.
    void notifyActivation(bool shown);
    /// True when the tree is part of a live screen (notifications are sent).
    bool live() const;

private:
    friend class Engine;
    friend class Screen;
    void attach(std::unique_ptr<Component> part);
    /// Lists the child under this node; false when a precondition refused it.
    bool adopt(std::unique_ptr<Node> child);
    void destroyNow();
    void callDestroyHooks();

    std::string m_name;
    std::string m_tag;
    bool m_active = true;
    bool m_destroying = false;
    bool m_culled = false;
    Vec3 m_position;
    Vec2 m_scale{1, 1};
    Vec2 m_scaleGoal{1, 1};
    float m_rotation = 0;
    bool m_hasScaleGoal = false;
    Vec2 m_size{100, 100};
    Vec2 m_anchor{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    bool m_stretchX = false;
    bool m_stretchY = false;
    float m_insets[4] = {0, 0, 0, 0}; // left, bottom, right, top
    std::array<float, 4> m_hitPadding{0, 0, 0, 0}; // left, bottom, right, top
    float m_opacity = 1;
    float m_drawScale = 1;
    Color m_drawTint = Color::white();
    Node* m_parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    Engine* m_engine = nullptr; // set on layer roots only
    Screen* m_screen = nullptr; // set on layer roots only
};

} // namespace bb::engine
