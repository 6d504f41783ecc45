#include "engine/ScrollView.h"

#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

namespace {
constexpr float kDecelerationPerSecond = 0.135f; // fraction of the fling speed left after one second
constexpr float kSpringRate = 12;                // how fast content pulled past an edge returns
constexpr float kRestSpeed = 1;                  // units per second below which a fling stops
} // namespace

// The alive token is checked before the cached pointer is used, because the node may have been
// destroyed since. A failed search is not remembered, so content added later is found on a later
// call.
Node* ScrollView::content() const {
    if (m_content && m_contentAlive.alive()) return m_content;
    m_content = nullptr;
    if (!m_nodeOrNull()) return nullptr;
    Node* c = node().find(m_contentName);
    if (c) {
        m_content = c;
        m_contentAlive = c->aliveToken();
    }
    return c;
}

void ScrollView::setContent(Node& content) {
    m_content = &content;
    m_contentAlive = content.aliveToken();
    // Keeping the name lets content() search for a namesake if this node dies.
    m_contentName = content.name();
}

PointerKind ScrollView::pointerKinds() const { return PointerKind::AllDrag | PointerKind::Scroll; }

Vec2 ScrollView::overflow() const {
    Node* c = content();
    if (!c) return {};
    CanvasRect v = node().worldRect(), r = c->worldRect();
    return {std::max(0.0f, r.width - v.width), std::max(0.0f, r.height - v.height)};
}

Vec2 ScrollView::normalizedPosition() const {
    Node* c = content();
    if (!c) return {0, 1};
    CanvasRect v = node().worldRect(), r = c->worldRect();
    Vec2 ov = overflow();
    Vec2 n{0, 1};
    // With the viewport's left at 0, the content's left at -50 and an overflow of 200, x is 0.25.
    // Vertically, content whose top is 60 above the viewport's top gives y = 1 - 60 / 200 = 0.7.
    // An axis without overflow keeps its default, which also avoids dividing by zero.
    if (ov.x > 0) n.x = (v.left - r.left) / ov.x;
    if (ov.y > 0) n.y = 1 - (r.top() - v.top()) / ov.y;
    return n;
}

void ScrollView::moveContent(Vec2 d) {
    Node* c = content();
    if (!c || !c->parent()) return;
    // The position is in the parent's units, so a canvas delta of 10 under a parent scaled by 2
    // becomes 5. An axis scaled to zero stays put.
    Vec2 s = c->parent()->worldScale();
    Vec3 p = c->position();
    if (s.x != 0) p.x += d.x / s.x;
    if (s.y != 0) p.y += d.y / s.y;
    c->setPosition(p);
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    Node* c = content();
    if (!c) return;
    CanvasRect v = node().worldRect(), r = c->worldRect();
    Vec2 ov = overflow();
    Vec2 d;
    // Inverts the formula of normalizedPosition. The input is not clamped: a value outside 0..1
    // puts the content past an edge, and tick then springs it back.
    if (m_horizontal) d.x = (v.left - n.x * ov.x) - r.left;
    if (m_vertical) d.y = (v.top() + (1 - n.y) * ov.y) - r.top();
    moveContent(d);
    m_velocity = {};
    if (onScrolled) onScrolled(normalizedPosition());
}

void ScrollView::setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
void ScrollView::setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

Vec2 ScrollView::edgeOffset() const {
    Node* c = content();
    if (!c) return {};
    CanvasRect v = node().worldRect(), r = c->worldRect();
    Vec2 ov = overflow();
    Vec2 off;
    if (m_horizontal) {
        // The content's left may range from v.left - ov.x to v.left. With v.left 0 and an overflow
        // of 200, a left of 30 gives +30 and a left of -230 gives -30. Moving by the negated
        // offset therefore lands exactly on the edge.
        if (r.left > v.left) off.x = r.left - v.left;
        else if (r.left < v.left - ov.x) off.x = r.left - (v.left - ov.x);
    }
    if (m_vertical) {
        if (r.top() < v.top()) off.y = r.top() - v.top();
        else if (r.top() > v.top() + ov.y) off.y = r.top() - (v.top() + ov.y);
    }
    return off;
}

void ScrollView::onBeginDrag(PointerData&) {
    m_dragging = true;
    m_velocity = {};
}

void ScrollView::onDrag(PointerData& e) {
    Vec2 d{m_horizontal ? e.delta.x : 0, m_vertical ? e.delta.y : 0};
    // Past an edge the content follows the finger at half speed: the soft edge.
    Vec2 off = edgeOffset();
    // Only movement further outwards is halved; dragging back inwards keeps full speed.
    if ((off.x > 0 && d.x > 0) || (off.x < 0 && d.x < 0)) d.x *= 0.5f;
    if ((off.y > 0 && d.y > 0) || (off.y < 0 && d.y < 0)) d.y *= 0.5f;
    moveContent(d);
    float dt = 1.0f / 60;
    if (Engine* eng = engineOrNull(); eng && eng->time().realDelta > 0) dt = eng->time().realDelta;
    // The floor of 1/240 s caps the speed a very short frame can produce: 10 units count as at
    // most 2400 per second.
    Vec2 v = d / std::max(dt, 1.0f / 240);
    // Smooth over a few frames so a last jerky event does not decide the fling.
    m_velocity = m_velocity * 0.5f + v * 0.5f;
    if (onScrolled) onScrolled(normalizedPosition());
}

void ScrollView::onEndDrag(PointerData&) { m_dragging = false; }

void ScrollView::onScroll(PointerData& e) {
    if (!m_vertical && !m_horizontal) return;
    // A positive scroll of 1 at the default step moves the content down by 80, towards its top.
    // Vertical wins when both directions are on.
    float step = -e.scroll * m_wheelStep;
    moveContent(m_vertical ? Vec2{0, step} : Vec2{step, 0});
    // The wheel never pulls past an edge.
    moveContent(edgeOffset() * -1.0f);
    m_velocity = {};
    if (onScrolled) onScrolled(normalizedPosition());
}

void ScrollView::tick(const FrameTime& t) {
    if (m_dragging || !content()) return;
    float dt = t.realDelta;
    if (dt <= 0) return;
    Vec2 off = edgeOffset();
    Vec2 move;
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        float o = axis == 0 ? off.x : off.y;
        float& v = axis == 0 ? m_velocity.x : m_velocity.y;
        float& m = axis == 0 ? move.x : move.y;
        if (o != 0) {
            v = 0;
            // At 60 frames per second this covers 12/60, or 20%, of the remaining pull each frame.
            // Below half a unit it snaps, since easing alone would never quite arrive, and the cap
            // at 1 keeps a long frame from overshooting.
            m = std::abs(o) < 0.5f ? -o : -o * std::min(1.0f, dt * kSpringRate);
            moved = true;
        } else if (v != 0) {
            m = v * dt;
            // Raising to dt makes the slowdown independent of the frame rate; a 1/60 s frame keeps
            // about 97% of the speed.
            v *= std::pow(kDecelerationPerSecond, dt);
            if (std::abs(v) < kRestSpeed) v = 0;
            moved = true;
        }
    }
    if (!moved) return;
    moveContent(move);
    // A fling that runs past an edge stops there and springs back.
    Vec2 after = edgeOffset();
    // off was measured before the move, so this catches the frame in which the fling crosses the
    // edge.
    if (after.x != 0 && off.x == 0) m_velocity.x = 0;
    if (after.y != 0 && off.y == 0) m_velocity.y = 0;
    if (onScrolled) onScrolled(normalizedPosition());
}

void ScrollView::draw(DrawContext& ctx) {
    ctx.pushClip(ctx.rect());
    m_clipPushed = true;
    cullRows(ctx.rect());
}

void ScrollView::cullRows(const CanvasRect& viewport) {
    // A list of a thousand rows would otherwise cost every frame's walks far more than the few
    // rows on view. Rows are placed by the frame's end, so this is decided here, just before
    // they draw; a margin of a whole viewport each way keeps rows that a fling or a code
    // scroll brings in before the next draw from missing a frame.
    Node* c = content();
    if (!c || c->childCount() < kCullFrom) return;
    const CanvasRect near{viewport.left - viewport.width, viewport.bottom - viewport.height, viewport.width * 3,
                          viewport.height * 3};
    const NodeTransform t = c->worldTransform();
    for (std::size_t i = 0; i < c->childCount(); ++i) {
        Node& row = c->child(i);
        row.setCulled(!near.overlaps(row.rectFor(c->childTransform(t, row))));
    }
}

void ScrollView::drawAfterChildren(DrawContext& ctx) {
    if (!m_clipPushed) return;
    m_clipPushed = false;
    ctx.popClip();
}

} // namespace bb::engine
