/*
 * Keeps the tree of interface nodes: each parent owns its children and parts, and the links upward
 * are plain pointers. Positions, sizes, opacity and visibility are not cached but worked out on
 * request by walking towards the root, which also supplies the engine and screen. Changes that
 * make a node appear or disappear on a live screen send onShow or onHide through notifyActivation.
 * Destruction has two steps: destroy hides and marks the node, and destroyNow later runs the
 * onDestroy hooks and removes it from its parent.
 */
#include "engine/Node.h"

#include "base/Check.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

// Turning (1, 0) by 90 degrees gives (0, -1): what pointed right now points down.
Vec2 turnedClockwise(Vec2 v, float degrees) {
    // Canvas y points up, so a clockwise turn on screen is a negative one in the usual sense.
    const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

Node::Node(std::string name) : m_name(std::move(name)) {}

// Sends no onDestroy. Those calls come from callDestroyHooks, so a detached node that its owner
// simply deletes does not get them here.
Node::~Node() {
    // Children go first so that a part's destructor never sees a half-gone parent.
    m_children.clear();
    m_components.clear();
}

// One inactive or dying ancestor is enough to make the whole branch below it count as inactive.
bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_active || n->m_destroying) return false;
    return true;
}

bool Node::live() const {
    const Screen* s = screen();
    return s && s->live();
}

// Compares the state in the hierarchy before and after, not just the flag. Below an inactive
// parent the flag changes silently, and the notice follows when that parent is switched on.
void Node::setActive(bool active) {
    BB_ON_INTERFACE_THREAD();
    if (m_active == active) return;
    bool before = activeInHierarchy();
    m_active = active;
    bool after = activeInHierarchy();
    if (before != after && live()) notifyActivation(after);
}

// Tells this node's parts first, then the branches below. Callers check beforehand that the
// visible state really changes, because nothing here filters out a repeated notice.
void Node::notifyActivation(bool shown) {
    // Parts may add or remove parts and children while notified, so walk by index.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (shown)
            c->onShow();
        else
            c->onHide();
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Node& ch = *m_children[i];
        // A child that is switched off itself was not shown before and is not shown now, so its
        // whole branch is skipped.
        if (ch.m_active && !ch.m_destroying) ch.notifyActivation(shown);
    }
}

// On a stretched axis the size is the parent's size less the two insets: a parent 800 wide with
// insets 20 and 30 gives 750. The result is not clamped, so insets larger than the parent give a
// negative size. Without a parent the stored size is used.
Vec2 Node::size() const {
    if ((m_stretchX || m_stretchY) && m_parent) {
        Vec2 ps = m_parent->size();
        return {m_stretchX ? ps.x - m_insets[0] - m_insets[2] : m_size.x,
                m_stretchY ? ps.y - m_insets[1] - m_insets[3] : m_size.y};
    }
    return m_size;
}

void Node::setStretch(bool on, float left, float bottom, float right, float top) {
    BB_ON_INTERFACE_THREAD();
    setStretchX(on, left, right);
    setStretchY(on, bottom, top);
}

// Slots 0 and 2 hold left and right, 1 and 3 bottom and top. The stored size is left alone, so
// switching the stretch off brings the old width back.
void Node::setStretchX(bool on, float left, float right) {
    BB_ON_INTERFACE_THREAD();
    m_stretchX = on;
    m_insets[0] = left;
    m_insets[2] = right;
}

void Node::setStretchY(bool on, float bottom, float top) {
    BB_ON_INTERFACE_THREAD();
    m_stretchY = on;
    m_insets[1] = bottom;
    m_insets[3] = top;
}

// Multiplies down the chain: a node at 0.5 inside a parent at 0.5 shows at 0.25.
float Node::effectiveOpacity() const {
    float o = 1;
    for (const Node* n = this; n; n = n->m_parent) o *= n->m_opacity;
    return o;
}

// Works in the parent's local space, where the parent's pivot is the origin. With a parent 800
// wide, a centred pivot and insets 20 and 30, the stretched child's x is 0 + (20 - 30) / 2 = -5.
// At width 750, with its own pivot centred, it spans -380 to 370, just inside the insets.
NodeTransform Node::childTransform(const NodeTransform& mine, const Node& child) const {
    Vec2 ps = size();
    Vec2 pp = pivot();
    // A stretched axis centres the child between its insets; the other follows its anchor.
    Vec2 anchorLocal{
        child.m_stretchX ? (0.5f - pp.x) * ps.x + (child.m_insets[0] - child.m_insets[2]) * 0.5f
                         : (child.m_anchor.x - pp.x) * ps.x,
        child.m_stretchY ? (0.5f - pp.y) * ps.y + (child.m_insets[1] - child.m_insets[3]) * 0.5f
                         : (child.m_anchor.y - pp.y) * ps.y};
    // The child's position is added on stretched axes too, so it shifts a stretched child away
    // from its place between the insets.
    Vec2 originLocal = anchorLocal + child.position2();
    // Seen through a mirrored parent, a child's turn goes the other way.
    const bool mirrored = (mine.scale.x < 0) != (mine.scale.y < 0);
    // Just one negative axis counts as mirrored. With both negative the flips amount to a half
    // turn, which keeps the sense of rotation.
    const float turn = mine.angle + (mirrored ? -child.m_rotation : child.m_rotation);
    return {mine.apply(originLocal), mine.scale * child.m_scale, turn};
}

// Computed afresh up to the root at each call. Code that walks down a tree can pass the parent's
// result to childTransform and save the repeated climb.
NodeTransform Node::worldTransform() const {
    if (!m_parent) return {position2(), m_scale, m_rotation};
    return m_parent->childTransform(m_parent->worldTransform(), *this);
}

// Multiplies the resting scales along the chain, where worldTransform uses the current ones.
Vec2 Node::restingWorldScale() const {
    Vec2 s = restingScale();
    for (const Node* p = m_parent; p; p = p->m_parent) s = s * p->restingScale();
    return s;
}

// Gives a rectangle with upright sides, even for a turned node. A box of 100 by 40 turned by 90
// degrees yields one of 40 by 100.
CanvasRect Node::rectFor(const NodeTransform& t) const {
    Vec2 s = size();
    Vec2 p = pivot();
    if (t.angle != 0) {
        // The box around the four turned corners.
        const Vec2 corners[4] = {t.apply({-p.x * s.x, -p.y * s.y}), t.apply({(1 - p.x) * s.x, -p.y * s.y}),
                                 t.apply({-p.x * s.x, (1 - p.y) * s.y}), t.apply({(1 - p.x) * s.x, (1 - p.y) * s.y})};
        float l = corners[0].x, r = l, bo = corners[0].y, to = bo;
        for (const Vec2& c : corners) {
            l = std::min(l, c.x);
            r = std::max(r, c.x);
            bo = std::min(bo, c.y);
            to = std::max(to, c.y);
        }
        return {l, bo, r - l, to - bo};
    }
    Vec2 a = t.apply({-p.x * s.x, -p.y * s.y});
    Vec2 b = t.apply({(1 - p.x) * s.x, (1 - p.y) * s.y});
    // A negative scale swaps the two corners, so the smaller and larger values are picked again to
    // keep width and height from going negative.
    float l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    float bo = std::min(a.y, b.y), to = std::max(a.y, b.y);
    return {l, bo, r - l, to - bo};
}

// Keeps the unturned width and height and moves just the centre to where the turn puts it, for
// drawing that turns the box about its own centre. Where rectFor gives 40 by 100 for a box of 100
// by 40 turned by 90 degrees, this still gives 100 by 40.
CanvasRect Node::drawRectFor(const NodeTransform& t) const {
    if (t.angle == 0) return rectFor(t);
    const CanvasRect upright = rectFor(t.upright());
    // The turn goes around the pivot, so the centre moves whenever the pivot lies elsewhere. With
    // the pivot halfway up the left edge of a box 100 wide, a 90 degree turn takes the centre from
    // (50, 0) to (0, -50) relative to it.
    const Vec2 centre = t.origin + turnedClockwise(upright.center() - t.origin, t.angle);
    return {centre.x - upright.width / 2, centre.y - upright.height / 2, upright.width, upright.height};
}

bool Node::hitContains(const NodeTransform& t, Vec2 canvas) const {
    if (t.angle == 0) return hitRectFor(t).contains(canvas);
    // Turns the point back instead of turning the rectangle. Testing against the box around the
    // turned corners would also accept points in its empty corners.
    return hitRectFor(t.upright()).contains(t.unturn(canvas));
}

CanvasRect Node::worldRect() const { return rectFor(worldTransform()); }

void Node::setHitPadding(float left, float bottom, float right, float top) {
    // Negative margins become 0, so padding can enlarge the touch area but not shrink it.
    m_hitPadding = {std::max(0.0f, left), std::max(0.0f, bottom), std::max(0.0f, right), std::max(0.0f, top)};
}

// Margins are in the node's own units and grow with its scale. A left margin of 10 at scale 2 adds
// 20 on the left; at scale -2 the same 20 is added on the right.
CanvasRect Node::hitRectFor(const NodeTransform& t) const {
    CanvasRect r = rectFor(t);
    // A mirrored node shows its left margin on the right.
    const float sx = std::abs(t.scale.x), sy = std::abs(t.scale.y);
    const float left = t.scale.x < 0 ? m_hitPadding[2] : m_hitPadding[0];
    const float right = t.scale.x < 0 ? m_hitPadding[0] : m_hitPadding[2];
    const float bottom = t.scale.y < 0 ? m_hitPadding[3] : m_hitPadding[1];
    const float top = t.scale.y < 0 ? m_hitPadding[1] : m_hitPadding[3];
    return {r.left - left * sx, r.bottom - bottom * sy, r.width + (left + right) * sx, r.height + (bottom + top) * sy};
}

// Moves the node by the difference between the wanted and the present place, which leaves anchors
// and insets out of the sum. Below a parent at scale 2, a move of 100 on the canvas changes the
// position by 50.
void Node::setWorldPosition(Vec2 canvas) {
    if (!m_parent) {
        m_position.x = canvas.x;
        m_position.y = canvas.y;
        return;
    }
    NodeTransform pt = m_parent->worldTransform();
    Vec2 now = worldPosition();
    // The move in the parent's own axes, which a turned parent turns.
    Vec2 d = pt.angle == 0 ? canvas - now : turnedClockwise(canvas - now, -pt.angle);
    // A parent scaled to 0 on an axis offers no position that would help, and dividing by it must
    // be avoided, so that axis stays as it is.
    if (pt.scale.x != 0) m_position.x += d.x / pt.scale.x;
    if (pt.scale.y != 0) m_position.y += d.y / pt.scale.y;
}

// Links the child at the end of the list and sends no notices; that is left to the callers. The
// child must not be null.
bool Node::adopt(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    // A refused child is let go, never deleted: one with a parent is still listed (and owned)
    // there, and one that this node lies below would take this node with it.
    if (!BB_REQUIRE(raw->m_parent == nullptr, "\"" + raw->path() + "\" already has a parent") ||
        !BB_REQUIRE(!isDescendantOf(*raw), "\"" + raw->path() + "\" cannot be added below itself")) {
        (void)child.release();
        return false;
    }
    raw->m_parent = this;
    m_children.push_back(std::move(child));
    return true;
}

Node& Node::addChildQuiet(std::unique_ptr<Node> child) {
    BB_ON_INTERFACE_THREAD();
    // Taken before the move, since `child` is empty afterwards. The reference is returned even
    // when adopt refuses the child.
    Node& ref = *child;
    adopt(std::move(child));
    return ref;
}

Node& Node::addChild(std::unique_ptr<Node> child) {
    Node& ref = *child;
    // The notice goes out after linking, because both checks climb through the new parent to the
    // root.
    if (adopt(std::move(child)) && ref.activeInHierarchy() && ref.live()) ref.notifyActivation(true);
    return ref;
}

Node& Node::createChild(std::string name) { return addChild(std::make_unique<Node>(std::move(name))); }

// Hands ownership to the caller, or returns null when the node is not a child of this one.
std::unique_ptr<Node> Node::detachChild(Node& child) {
    BB_ON_INTERFACE_THREAD();
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](const auto& c) { return c.get() == &child; });
    if (!BB_REQUIRE(it != m_children.end(), "\"" + child.path() + "\" is not a child of \"" + path() + "\""))
        return nullptr;
    // Must come before the link is cut: without its parent the child can no longer tell whether it
    // was on a live screen.
    if (child.activeInHierarchy() && child.live()) child.notifyActivation(false);
    std::unique_ptr<Node> out = std::move(*it);
    m_children.erase(it);
    out->m_parent = nullptr;
    return out;
}

// Moves the node to the end of the new parent's children. The object itself stays where it is in
// memory, so pointers to it remain valid.
void Node::setParent(Node& newParent) {
    BB_ON_INTERFACE_THREAD();
    // A node without a parent is owned outside the tree; moving it would give it a second owner.
    if (!BB_REQUIRE(m_parent != nullptr, "\"" + path() + "\" has no parent to be moved from")) return;
    if (m_parent == &newParent) return;
    if (!BB_REQUIRE(!newParent.isDescendantOf(*this), "\"" + path() + "\" cannot be moved below itself")) return;
    bool wasShown = activeInHierarchy() && live();
    Node* old = m_parent;
    auto it = std::find_if(old->m_children.begin(), old->m_children.end(), [&](const auto& c) { return c.get() == this; });
    if (!BB_REQUIRE(it != old->m_children.end(), "\"" + path() + "\" is missing from its parent's children")) return;
    std::unique_ptr<Node> self = std::move(*it);
    old->m_children.erase(it);
    // Has to be cleared before adopt, which refuses a child that still has a parent.
    m_parent = nullptr;
    newParent.adopt(std::move(self));
    bool nowShown = activeInHierarchy() && live();
    // One notice at most, and only when visibility changed. Moving between two shown parents sends
    // neither onHide nor onShow.
    if (wasShown != nowShown) notifyActivation(nowShown);
}

std::size_t Node::siblingIndex() const {
    if (!m_parent) return 0;
    for (std::size_t i = 0; i < m_parent->m_children.size(); ++i)
        if (m_parent->m_children[i].get() == this) return i;
    return 0;
}

// The index is the final place, counted after the node has been taken out. Moving A to 2 in A, B,
// C leaves B, C, and inserting at 2 gives B, C, A. An index that is too large means the last
// place.
void Node::setSiblingIndex(std::size_t index) {
    BB_ON_INTERFACE_THREAD();
    if (!m_parent) return;
    auto& v = m_parent->m_children;
    std::size_t from = siblingIndex();
    index = std::min(index, v.size() - 1);
    if (from == index) return;
    std::unique_ptr<Node> self = std::move(v[from]);
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(from));
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Node::setAsLastSibling() {
    if (m_parent) setSiblingIndex(m_parent->m_children.size() - 1);
}

// A node counts as its own descendant. adopt and setParent rely on this to refuse putting a node
// below itself.
bool Node::isDescendantOf(const Node& other) const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n == &other) return true;
    return false;
}

void Node::destroy() {
    BB_ON_INTERFACE_THREAD();
    if (m_destroying) return;
    // Sent before the mark is set, because activeInHierarchy is false for a node that is being
    // destroyed.
    if (activeInHierarchy() && live()) notifyActivation(false);
    m_destroying = true;
    // With an engine the removal is left for later, so code further up the call that still uses
    // the node can finish. Without one it happens at once, and a node with a parent is gone when
    // destroy returns.
    if (Engine* e = engine()) {
        e->deferDestroy(*this);
    } else {
        destroyNow();
    }
}

// Unlike activeInHierarchy, this ignores nodes that are merely switched off.
bool Node::goingAway() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (n->m_destroying) return true;
    return false;
}

void Node::destroyChildren() {
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->destroy();
}

// Children are told before their parent's own parts, the reverse of the order used for onShow and
// onHide.
void Node::callDestroyHooks() {
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->callDestroyHooks();
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->onDestroy();
}

void Node::destroyNow() {
    BB_ON_INTERFACE_THREAD();
    AliveToken me = aliveToken();
    callDestroyHooks();
    // A hook may already have led to this node's deletion, so the token is asked before any member
    // is touched.
    if (!me.alive()) return;
    // A node without a parent gets its hooks but is not deleted here; whoever holds it does that.
    if (m_parent) {
        auto& v = m_parent->m_children;
        auto it = std::find_if(v.begin(), v.end(), [&](const auto& c) { return c.get() == this; });
        if (!BB_REQUIRE(it != v.end(), "\"" + path() + "\" is missing from its parent's children")) return;
        // Taken out of the list before it is deleted, so the parent's list does not hold a dying
        // or empty entry while the destructors run.
        std::unique_ptr<Node> doomed = std::move(*it);
        v.erase(it);
        // `doomed` deletes this node here.
    }
}

// Searches depth first and returns the first match: a deep match under the first child comes
// before a direct second child of that name. The starting node itself is not tested, and inactive
// nodes are found too.
static Node* findIn(const Node& n, std::string_view name) {
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        Node& c = n.child(i);
        if (c.name() == name) return &c;
        if (Node* r = findIn(c, name)) return r;
    }
    return nullptr;
}

Node* Node::find(std::string_view name) const { return findIn(*this, name); }

// Drops empty pieces, so "/A//B/" gives A and B. The pieces are views into the caller's text,
// which must outlive them.
static std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

// Levels may be left out of a path: with Panel, Row and Label nested in that order, "Panel/Label"
// finds the label.
static Node* findPathFrom(const Node& n, const std::vector<std::string_view>& segs, std::size_t i) {
    for (std::size_t k = 0; k < n.childCount(); ++k) {
        Node& c = n.child(k);
        if (c.name() == segs[i]) {
            if (i + 1 == segs.size()) return &c;
            if (Node* r = findPathFrom(c, segs, i + 1)) return r;
        }
        // Also reached when the name matched but the rest of the path was not found below it, so a
        // later or deeper node of the same name still gets its chance.
        if (Node* r = findPathFrom(c, segs, i)) return r;
    }
    return nullptr;
}

Node* Node::findPath(std::string_view path) const {
    auto segs = splitPath(path);
    // findPathFrom reads the current segment without a check, so an empty path must stop here.
    if (segs.empty()) return nullptr;
    return findPathFrom(*this, segs, 0);
}

static Node* findTagIn(const Node& n, std::string_view tag) {
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        Node& c = n.child(i);
        if (c.tag() == tag) return &c;
        if (Node* r = findTagIn(c, tag)) return r;
    }
    return nullptr;
}

Node* Node::findByTag(std::string_view tag) const { return findTagIn(*this, tag); }

// Calls `fn` on a node before its children. The walk goes by index, so children appended meanwhile
// are visited as well.
void Node::visit(const std::function<void(Node&)>& fn) {
    fn(*this);
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->visit(fn);
}

std::string Node::path() const {
    std::string out = m_name;
    for (const Node* n = m_parent; n; n = n->m_parent) out = n->m_name + "/" + out;
    return out;
}

void Node::attach(std::unique_ptr<Component> part) {
    BB_ON_INTERFACE_THREAD();
    Component* c = part.get();
    // The owner is set and the part stored before onAttach, so the part can already reach its node
    // and the parts next to it.
    c->m_node = this;
    m_components.push_back(std::move(part));
    c->onAttach();
    if (activeInHierarchy() && live()) c->onShow();
}

bool Node::removeComponent(Component& part) {
    BB_ON_INTERFACE_THREAD();
    auto it = std::find_if(m_components.begin(), m_components.end(), [&](const auto& c) { return c.get() == &part; });
    if (it == m_components.end()) return false;
    part.onDestroy();
    // onDestroy may have changed the list; look again.
    it = std::find_if(m_components.begin(), m_components.end(), [&](const auto& c) { return c.get() == &part; });
    if (it != m_components.end()) m_components.erase(it);
    // True also when onDestroy itself took the part out; false means that it was not on this node.
    return true;
}

// Joins the pointer kinds of the node's parts, so a single interested part is enough to make the
// node receive them.
PointerKind Node::pointerKinds() const {
    PointerKind k = PointerKind::None;
    for (const auto& c : m_components) k = k | c->pointerKinds();
    return k;
}

bool Node::raycastTarget() const {
    for (const auto& c : m_components)
        if (c->raycastTarget()) return true;
    return false;
}

// Only the root's pointer counts. Attaching or detaching a branch therefore changes the engine for
// all its nodes without touching them.
Engine* Node::engine() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n->m_engine;
}

Screen* Node::screen() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return n->m_screen;
}

// Null until the part is attached to a node, and also while that node's tree has no engine.
Engine* Component::engineOrNull() const { return m_node ? m_node->engine() : nullptr; }

} // namespace bb::engine
