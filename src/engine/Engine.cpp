#include "engine/Engine.h"

#include "base/Check.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Png.h"
#include "engine/Controller.h"
#include "engine/DrawContext.h"
#include "engine/HitArea.h"
#include "engine/InterfaceThread.h"
#include "engine/Node.h"
#include "engine/NodeHandle.h"
#include "engine/ClipArea.h"
#include "engine/ScrollView.h"
#include "engine/TextInput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

namespace bb::engine {

// What has to outlast a single event while one press runs its course. Handlers are chosen at the
// press or at the start of a drag, and are held by handle because any of them may be destroyed
// before the release.
struct Engine::PointerState {
    bool down = false;
    bool dragging = false;
    Vec2 pressCanvas;
    // Kept beside the canvas position because the drag threshold is measured in window pixels.
    Vec2 pressWindow;
    Vec2 lastCanvas;
    NodeHandle pressed;      // the raycast target hit by the press
    NodeHandle downHandler;  // took Down (and gets Up)
    NodeHandle clickHandler; // would take the click
    NodeHandle dragHandler;
    NodeHandle hoverHandler; // took Enter, gets Exit
};

// Overlaps between hit areas, kept as sorted vectors that are reused from frame to frame, so
// the check that runs every frame allocates nothing once the vectors have grown to the scene.
struct Engine::HitState {
    // One direction of an overlap: two areas that both listen make two pairs. The order by address
    // has no meaning of its own; it only lets sorted vectors be searched by halving.
    struct Pair {
        HitArea* listener;
        HitArea* other;
        bool operator<(const Pair& o) const {
            return listener != o.listener ? listener < o.listener : other < o.other;
        }
        bool operator==(const Pair&) const = default;
    };
    std::vector<Pair> overlapping; // as of the last check, sorted
    std::vector<Pair> now;         // being found
    std::vector<Pair> before;      // the last check's, while notifying
    std::vector<HitArea*> all;

    // Both lookups use binary search, so the vectors they read must stay sorted.
    bool had(const Pair& p) const { return std::binary_search(before.begin(), before.end(), p); }
    bool has(const Pair& p) const { return std::binary_search(overlapping.begin(), overlapping.end(), p); }
};

namespace {

// Visits the active nodes of a tree without building a std::function for the walk.
template <class F>
void visitActive(Node& node, F& fn) {
    if (!node.activeSelf() || node.destroying() || node.culled()) return;
    fn(node);
    for (std::size_t i = 0; i < node.childCount(); ++i) visitActive(node.child(i), fn);
}

/// True for the nodes whose children show (and take presses) only inside the node's rectangle.
bool clipsChildren(const Node& node) { return node.get<ScrollView>() || node.get<ClipArea>(); }

} // namespace

Engine::Engine(platform::Platform& platform, std::filesystem::path assetRoot)
    : m_platform(platform), m_assets(std::move(assetRoot)), m_pointer(std::make_unique<PointerState>()),
      m_hits(std::make_unique<HitState>()) {
    interfaceThread::claim();
    m_jobs.setOffScreen(platform.headless());
    m_assets.setRenderer(&platform.renderer());
    m_pictures.setRenderer(&platform.renderer());
    m_routines.enlist(m_runners, m_time);
    m_screens = std::make_unique<ScreenManager>(*this);
}

Engine::~Engine() {
    m_screens->shutdown();
    m_destroyQueue.clear();
    interfaceThread::release();
}

// Worked out from the renderer's current size on each call, so a resized window counts at once.
// Callers that need one consistent fit keep the result in a local.
CanvasMapping Engine::mapping() const {
    return CanvasMapping(m_platform.renderer().outputWidth(), m_platform.renderer().outputHeight());
}

bool Engine::quitting() const { return m_quit || m_platform.device().quitRequested(); }

int Engine::addPauseListener(std::function<void()> fn) {
    // Ids count up and are not handed out again, so removing one twice does nothing.
    int id = m_nextListener++;
    m_pauseListeners.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removePauseListener(int id) {
    std::erase_if(m_pauseListeners, [&](const auto& p) { return p.first == id; });
}

// Back to front: the active screen, if there is one, then the persistent layer, then the overlay.
// Drawing relies on this order and pick() on its reverse.
std::vector<Node*> Engine::layers() const {
    std::vector<Node*> out;
    if (Screen* s = m_screens->activeScreen()) out.push_back(&s->root());
    out.push_back(&m_screens->persistent().root());
    out.push_back(&m_screens->overlay().root());
    return out;
}

Node& Engine::overlayRoot() { return m_screens->overlay().root(); }

void Engine::deferDestroy(Node& node) { m_destroyQueue.emplace_back(&node); }

void Engine::flushDestroyed() {
    // Destroy hooks may destroy more nodes; keep going until the queue is empty. A node queued
    // twice, or destroyed with its parent first, reads as gone.
    while (!m_destroyQueue.empty()) {
        // The swap leaves the queue empty for nodes queued by destroy hooks, so the vector being
        // looped over does not grow. Those nodes are taken in the next round.
        m_destroying.swap(m_destroyQueue);
        for (const NodeHandle& n : m_destroying)
            if (Node* node = n.get()) node->destroyNow();
        m_destroying.clear();
    }
}

TextInput* Engine::focusedInput() const { return m_focused.get(); }

void Engine::setFocusedInput(TextInput* input) {
    TextInput* old = focusedInput();
    if (old == input) return;
    // Changed before endEdit() runs, so code called from there already sees the new field as the
    // focused one.
    m_focused = input;
    if (old && old->focused()) old->endEdit();
    if (input) {
        RectF w = mapping().toWindow(input->node().worldRect());
        m_platform.input().startTextInput(RectI{static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(w.w),
                                                static_cast<int>(w.h)});
    } else if (m_platform.input().textInputActive()) {
        m_platform.input().stopTextInput();
    }
}

Node* Engine::pressedNode() const { return m_pointer->pressed.get(); }

// ---- Frame ----

void Engine::runFrame() {
    using FrameClock = std::chrono::steady_clock;
    const FrameClock::time_point frameStart = FrameClock::now();
    m_inFrame = true;
    double dt = m_platform.clock().beginFrame();
    if (!(dt >= 0)) dt = 0;
    m_time.realDelta = static_cast<float>(dt);
    m_time.timeScale = m_timeScale;
    m_time.delta = static_cast<float>(dt * m_timeScale);
    // Real time comes from the clock itself, so a fixed-step clock gives exact frame times.
    m_time.realTime = m_platform.clock().now();
    m_time.time += dt * m_timeScale;
    ++m_time.frameCount;

    platform::InputFrame frame = m_platform.pollInput();
    if (frame.quitRequested) m_quit = true;
    if (frame.paused) {
        auto listeners = m_pauseListeners;
        for (auto& [id, fn] : listeners)
            if (fn) fn();
    }
    fitLayers();
    m_input.m_frame = frame;
    m_input.m_pressed = false;
    m_input.m_released = false;
    dispatchPointer(frame);
    m_input.m_twoFingers = m_fingers.take(frame.fingers, mapping());
    dispatchText(frame);
    flushDestroyed();

    m_screens->poll();

    for (Node* layer : layers()) updateTree(*layer);
    flushDestroyed();
    stepRoutines(RoutinePhase::Frame);
    m_tweens.update(m_time);
    checkHitAreas();
    flushDestroyed();
    // Screen swaps asked for during this frame happen here, at a point where no handler or
    // routine of the old screen is running.
    m_screens->poll();

    // What the job workers made arrives here, at one point of the frame, after every handler
    // and routine that may have asked for it: so an image shows its picture from the first frame
    // it is drawn after arriving. Off-screen the delivery waits for the frame jobs asked for, as
    // the screen loads are finished at their polls, so runs repeat exactly.
    m_jobs.deliver();
    m_pictures.drain(m_time.frameCount);

    const FrameClock::time_point drawStart = FrameClock::now();
    draw();
    stepRoutines(RoutinePhase::EndOfFrame);
    flushDestroyed();
    const FrameClock::time_point presentStart = FrameClock::now();
    m_platform.renderer().present();
    if (m_frameLog) {
        // The wait for the display's pace (endFrame) is idle time, not the frame's work.
        auto ms = [](FrameClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        m_frameLog->frame(static_cast<std::uint64_t>(m_time.frameCount), ms(drawStart - frameStart),
                          ms(presentStart - drawStart), ms(FrameClock::now() - presentStart));
    }
    m_platform.clock().endFrame();
    m_inFrame = false;
}

void Engine::fitLayers() {
    // The window may have changed shape (a resized desktop window, a rotated tablet); every
    // layer's root is the whole canvas, so anchored and stretched nodes follow at once.
    Vec2 size = mapping().canvasSize();
    // The size is compared first, so an unchanged window causes no setSize() calls.
    for (Node* layer : layers())
        if (layer->size() != size) layer->setSize(size);
}

int Engine::run() {
    while (!quitting()) runFrame();
    return 0;
}

void Engine::updateTree(Node& node) {
    if (!node.activeSelf() || node.destroying() || node.culled()) return;
    AliveToken alive = node.aliveToken();
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        if (auto* c = dynamic_cast<Controller*>(&node.component(i)); c && c->started()) {
            c->update();
            if (!alive.alive() || !node.activeInHierarchy()) return;
        }
    }
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        node.component(i).tick(m_time);
        if (!alive.alive() || !node.activeInHierarchy()) return;
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) updateTree(node.child(i));
}

void Engine::stepRoutines(RoutinePhase phase) {
    // A runner can go while another steps (its screen swapped); check that it is still listed.
    auto runners = m_runners;
    for (RoutineRunner* r : runners)
        if (std::find(m_runners.begin(), m_runners.end(), r) != m_runners.end()) r->step(phase, m_time);
}

// ---- Drawing ----

void Engine::draw() {
    auto& renderer = m_platform.renderer();
    renderer.setTarget(nullptr);
    renderer.setClip(std::nullopt);
    Screen* active = m_screens->activeScreen();
    // The canvas fills the window at every portrait shape; only a window beyond that range keeps
    // black bars, and nothing draws on them.
    fitLayers();
    CanvasMapping map = mapping();
    Color bg = active ? active->background() : Color::black();
    RectF area = map.canvasArea();
    bool fills = area.x <= 0.5f && area.y <= 0.5f && area.x + area.w >= map.windowWidth() - 0.5f &&
                 area.y + area.h >= map.windowHeight() - 0.5f;
    if (fills) {
        renderer.clear(bg);
    } else {
        renderer.clear(Color::black());
        renderer.fillRect(area, bg);
    }
    DrawContext ctx(renderer, m_assets, map);
    ctx.setTextRasterizer(&m_platform.text());
    ctx.pushClip(map.canvasRect());
    m_drawingFrame = !m_captures.empty();
    for (Node* layer : layers()) drawTree(ctx, *layer, layer->worldTransform(), 1, Color::white());
    m_drawingFrame = false;
    ctx.popClip();
    renderer.setClip(std::nullopt);
    m_lastDrawCalls = ctx.drawCalls();
    // A node this frame did not draw gives no picture; its asker falls back on a drawing of its own.
    for (PendingCapture& c : m_captures) c.result->done = true;
    m_captures.clear();
}

std::shared_ptr<FrameCapture> Engine::pictureAsDrawn(Node& root) {
    auto result = std::make_shared<FrameCapture>();
    m_captures.push_back({NodeHandle(&root), result});
    return result;
}

void Engine::readCaptures(Node& node) {
    for (PendingCapture& c : m_captures) {
        if (c.result->done || !c.node.is(&node)) continue;
        const RectI area = pixelArea(node);
        // The window is the target while the frame draws, so this reads what it shows so far.
        if (!area.empty()) c.result->picture = m_platform.renderer().readPixels(area);
        c.result->area = area;
        c.result->done = true;
    }
}

void Engine::drawOnly() { draw(); }

void Engine::drawTree(DrawContext& ctx, Node& node, const NodeTransform& t0, float parentOpacity, Color parentTint) {
    if (!node.activeSelf() || node.destroying() || node.culled()) return;
    float opacity = parentOpacity * node.opacity();
    if (opacity <= 0) return;
    NodeTransform t = t0;
    Color tint = parentTint;
    if (node.drawScale() != 1) {
        Vec2 c = node.rectFor(t0).center();
        float k = node.drawScale();
        t = {c + (t0.origin - c) * k, t0.scale * k, t0.angle};
        tint = tint * node.drawTint();
    }
    // A turned node's parts draw its upright rectangle turned by t.angle about its centre.
    CanvasRect rect = node.drawRectFor(t);
    ctx.setNodeState(t, rect, opacity, tint);
    auto clip = ctx.clip();
    bool visible = !clip || clip->overlaps(t.angle == 0 ? rect : node.rectFor(t));
    std::size_t n = node.componentCount();
    // A viewport (or a clipping frame) outside the current clip hides all of its content.
    if (!visible && clipsChildren(node)) return;
    if (visible)
        for (std::size_t i = 0; i < n; ++i) node.component(i).draw(ctx);
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& ch = node.child(i);
        drawTree(ctx, ch, node.childTransform(t, ch), opacity, tint);
    }
    if (n) {
        ctx.setNodeState(t, rect, opacity, tint);
        for (std::size_t i = 0; i < n; ++i) node.component(i).drawAfterChildren(ctx);
    }
    if (m_drawingFrame) readCaptures(node);
}

// Draws one subtree at its usual place into a target of the window's size. The walk starts at full
// opacity, white tint and the canvas clip, so the ancestors' fading and scroll clips do not apply.
// The result is empty when no target can be made.
Picture Engine::renderSubtree(Node& root, Color background) {
    auto& renderer = m_platform.renderer();
    int w = renderer.outputWidth(), h = renderer.outputHeight();
    auto target = renderer.createTarget(w, h);
    if (!target) return {};
    renderer.setTarget(target);
    renderer.setClip(std::nullopt);
    renderer.clear(background);
    CanvasMapping map = mapping();
    DrawContext ctx(renderer, m_assets, map);
    ctx.setTextRasterizer(&m_platform.text());
    ctx.pushClip(map.canvasRect());
    drawTree(ctx, root, root.worldTransform(), 1, Color::white());
    ctx.popClip();
    renderer.setClip(std::nullopt);
    // Read while the target is still selected; after the switch back, the pixels would come from
    // the window.
    Picture picture = renderer.readPixels(RectI{0, 0, w, h});
    renderer.setTarget(nullptr);
    return picture;
}

Picture Engine::renderNode(Node& root, Color background) {
    Picture screen = renderSubtree(root, background);
    const RectI area = pixelArea(root);
    if (screen.empty() || area.empty()) return {};
    if (area.x == 0 && area.y == 0 && area.w == screen.width && area.h == screen.height) return screen;
    return screen.crop(area);
}

RectI Engine::pixelArea(const Node& node) const {
    const CanvasMapping map = mapping();
    const RectF r = map.toWindow(node.worldRect());
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, map.windowWidth());
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, map.windowHeight());
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.w)), x0, map.windowWidth());
    const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.h)), y0, map.windowHeight());
    return RectI{x0, y0, x1 - x0, y1 - y0};
}

void Engine::boundsOf(Node& node, const NodeTransform& t0, const CanvasMapping& map, std::optional<RectF>& out) {
    if (!node.activeSelf() || node.destroying() || node.opacity() <= 0) return;
    // The same transform the draw walk uses, pressed buttons' draw scale included.
    NodeTransform t = t0;
    if (node.drawScale() != 1) {
        Vec2 c = node.rectFor(t0).center();
        float k = node.drawScale();
        t = {c + (t0.origin - c) * k, t0.scale * k, t0.angle};
    }
    if (node.componentCount() > 0) {
        RectF r = map.toWindow(node.rectFor(t));
        if (!r.empty()) {
            if (!out) {
                out = r;
            } else {
                float x0 = std::min(out->x, r.x), y0 = std::min(out->y, r.y);
                float x1 = std::max(out->x + out->w, r.x + r.w), y1 = std::max(out->y + out->h, r.y + r.h);
                out = RectF{x0, y0, x1 - x0, y1 - y0};
            }
        }
    }
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        Node& ch = node.child(i);
        boundsOf(ch, node.childTransform(t, ch), map, out);
    }
}

std::optional<RectI> Engine::drawnBounds(Node& root) {
    std::optional<RectF> r;
    boundsOf(root, root.worldTransform(), mapping(), r);
    if (!r) return std::nullopt;
    // A pixel more on every side: edges land on the nearest whole pixel when drawn.
    int x0 = static_cast<int>(std::floor(r->x)) - 1, y0 = static_cast<int>(std::floor(r->y)) - 1;
    // For edges at 10.4 and 20.2, x0 is 9 and x1 is 22, a width of 13.
    int x1 = static_cast<int>(std::ceil(r->x + r->w)) + 1, y1 = static_cast<int>(std::ceil(r->y + r->h)) + 1;
    return RectI{x0, y0, x1 - x0, y1 - y0};
}

// Draws a subtree into a texture of just the given window area, over a transparent ground. It
// returns null for an empty area or when no target can be made.
std::shared_ptr<platform::Texture> Engine::composeSubtree(Node& root, const RectI& area) {
    auto& renderer = m_platform.renderer();
    if (area.empty()) return nullptr;
    auto target = renderer.createTarget(area.w, area.h);
    if (!target) return nullptr;
    renderer.setTarget(target);
    renderer.setClip(std::nullopt);
    renderer.clear(Color::clear());
    // Shifts the fit so the area's corner becomes the texture's: with an area at (200, 300),
    // window pixel (250, 340) lands on (50, 40). The canvas clip below goes through the same fit
    // and moves along.
    CanvasMapping map = mapping().shiftedTo(Vec2{static_cast<float>(area.x), static_cast<float>(area.y)});
    DrawContext ctx(renderer, m_assets, map);
    ctx.setTextRasterizer(&m_platform.text());
    ctx.pushClip(map.canvasRect());
    drawTree(ctx, root, root.worldTransform(), 1, Color::white());
    ctx.popClip();
    renderer.setClip(std::nullopt);
    renderer.setTarget(nullptr);
    return target;
}

// Lays a texture over a solid colour at its own size, one pixel to one, and reads the result back.
Picture Engine::renderOver(const platform::Texture& texture, Color background) {
    auto& renderer = m_platform.renderer();
    const int w = texture.width(), h = texture.height();
    auto target = renderer.createTarget(w, h);
    if (!target) return {};
    renderer.setTarget(target);
    renderer.setClip(std::nullopt);
    renderer.clear(background);
    platform::DrawParams p;
    p.dst = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    renderer.draw(texture, p);
    Picture picture = renderer.readPixels(RectI{0, 0, w, h});
    renderer.setTarget(nullptr);
    return picture;
}

Picture Engine::readTarget(const std::shared_ptr<platform::Texture>& target) {
    if (!target || !target->isTarget()) return {};
    auto& renderer = m_platform.renderer();
    renderer.setTarget(target);
    Picture picture = renderer.readPixels(RectI{0, 0, target->width(), target->height()});
    renderer.setTarget(nullptr);
    return picture;
}

Picture Engine::readWindow() {
    auto& r = m_platform.renderer();
    // Makes sure the pixels come from the window and not from a target left selected.
    r.setTarget(nullptr);
    return r.readPixels(RectI{0, 0, r.outputWidth(), r.outputHeight()});
}

Status Engine::shot(const std::filesystem::path& file) {
    Picture pic = readWindow();
    if (pic.empty()) return Error{"the window could not be read"};
    auto bytes = png::encode(pic);
    if (!bytes) return bytes.error();
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error code is not looked at, because the write that follows returns its own status.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    return files::writeAtomic(file, *bytes);
}

// ---- Picking ----

Node* Engine::pickIn(Node& node, const NodeTransform& t, Vec2 p, const std::optional<CanvasRect>& clip) {
    if (!node.activeSelf() || node.destroying() || node.culled()) return nullptr;
    CanvasRect rect = node.rectFor(t);
    std::optional<CanvasRect> childClip = clip;
    if (clipsChildren(node)) childClip = clip ? clip->intersect(rect) : rect;
    for (std::size_t i = node.childCount(); i-- > 0;) {
        Node& ch = node.child(i);
        if (Node* hit = pickIn(ch, node.childTransform(t, ch), p, childClip)) return hit;
    }
    if (node.raycastTarget() && node.hitContains(t, p) && (!clip || clip->contains(p))) return &node;
    return nullptr;
}

Node* Engine::pick(Vec2 canvas) {
    auto ls = layers();
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (Node* hit = pickIn(**it, (*it)->worldTransform(), canvas, std::nullopt)) return hit;
    return nullptr;
}

CanvasRect Engine::visibleRect(const Node& node) const {
    CanvasRect r = node.worldRect();
    for (const Node* n = node.parent(); n; n = n->parent())
        if (clipsChildren(*n)) r = r.intersect(n->worldRect());
    return r;
}

std::vector<HitArea*> Engine::hitAreasAt(Vec2 canvas) {
    std::vector<HitArea*> out;
    for (Node* layer : layers()) {
        layer->visit([&](Node& n) {
            if (!n.activeInHierarchy()) return;
            for (std::size_t i = 0; i < n.componentCount(); ++i)
                if (auto* h = dynamic_cast<HitArea*>(&n.component(i)); h && h->contains(canvas)) out.push_back(h);
        });
    }
    // Layers were walked back to front, so turning the list round puts areas of the front layers
    // first.
    std::reverse(out.begin(), out.end());
    return out;
}

// Finds the pairs of overlapping areas, compares them with those of the last check, and reports
// only the changes: leaves first, then enters. An area without a callback is never a listener, but
// it can still be the other half of a pair.
void Engine::checkHitAreas() {
    HitState& hs = *m_hits;
    hs.all.clear();
    bool anyListener = false;
    auto collect = [&](Node& n) {
        for (std::size_t i = 0; i < n.componentCount(); ++i)
            if (auto* h = dynamic_cast<HitArea*>(&n.component(i))) {
                hs.all.push_back(h);
                if (h->onEnter || h->onLeave) anyListener = true;
            }
    };
    if (Screen* s = m_screens->activeScreen()) visitActive(s->root(), collect);
    visitActive(m_screens->persistent().root(), collect);
    visitActive(m_screens->overlay().root(), collect);
    // Pairs left from the last check still have to be cleared even if no one listens any more, so
    // both conditions are needed.
    if (!anyListener && hs.overlapping.empty()) return;
    hs.now.clear();
    for (HitArea* a : hs.all) {
        if (!a->onEnter && !a->onLeave) continue;
        CanvasRect box = a->worldBox();
        for (HitArea* b : hs.all)
            if (a != b && box.overlaps(b->worldBox())) hs.now.push_back({a, b});
    }
    // The binary searches in had() and has() depend on this order.
    std::sort(hs.now.begin(), hs.now.end());
    // The new overlaps become the state before anyone is told, as before; notifications go
    // from the copy of the old state, which the handlers cannot change under the loop.
    hs.before.swap(hs.overlapping);
    // The three vectors change roles: `before` now holds the last state, `overlapping` the new
    // one, and `now` an older one whose memory is used again next time.
    hs.overlapping.swap(hs.now);
    for (const auto& p : hs.before)
        if (!hs.has(p) && p.listener->onLeave) p.listener->onLeave(*p.other);
    // Iterated by index: a handler that removes an area changes `overlapping` (hitAreaGone).
    for (std::size_t i = 0; i < hs.overlapping.size(); ++i) {
        // A copy, because the handler may erase pairs from the vector while it runs.
        HitState::Pair p = hs.overlapping[i];
        if (!hs.had(p) && p.listener->onEnter) p.listener->onEnter(*p.other);
    }
}

// Drops the pairs of an area that is going away and tells those who were listening to it. The area
// itself gets no onLeave.
void Engine::hitAreaGone(HitArea& area) {
    auto& pairs = m_hits->overlapping;
    std::vector<HitState::Pair> gone;
    for (const auto& p : pairs)
        if (p.listener == &area || p.other == &area) gone.push_back(p);
    // Erased before anyone is notified, so a handler already sees the state without this area; the
    // loop below works from the copy.
    std::erase_if(pairs, [&](const HitState::Pair& p) { return p.listener == &area || p.other == &area; });
    for (const auto& p : gone)
        if (p.other == &area && p.listener->onLeave) p.listener->onLeave(area);
}

// ---- Pointer dispatch ----

namespace {

// Starts at the node itself and passes over inactive ones, so a press on a label inside a button
// reaches the button. A null start gives null.
Node* nearestHandling(Node* from, PointerKind kind) {
    for (Node* n = from; n; n = n->parent())
        if (n->activeInHierarchy() && hasKind(n->pointerKinds(), kind)) return n;
    return nullptr;
}

void send(Node* node, PointerKind kind, PointerData& data) {
    if (!node) return;
    AliveToken alive = node->aliveToken();
    for (std::size_t i = 0; i < node->componentCount() && alive.alive(); ++i) {
        Component& c = node->component(i);
        if (!hasKind(c.pointerKinds(), kind)) continue;
        switch (kind) {
        case PointerKind::Down: c.onPointerDown(data); break;
        case PointerKind::Up: c.onPointerUp(data); break;
        case PointerKind::Click: c.onPointerClick(data); break;
        case PointerKind::Enter: c.onPointerEnter(data); break;
        case PointerKind::Exit: c.onPointerExit(data); break;
        case PointerKind::BeginDrag: c.onBeginDrag(data); break;
        case PointerKind::Drag: c.onDrag(data); break;
        case PointerKind::EndDrag: c.onEndDrag(data); break;
        case PointerKind::Scroll: c.onScroll(data); break;
        default:
            // Every event is sent as one kind; a mask (None, AllDrag, All) names no handler.
            BB_REQUIRE(false, "a pointer event was sent as a mask of kinds");
            return;
        }
    }
}

} // namespace

void Engine::dispatchPointer(const platform::InputFrame& frame) {
    PointerState& ps = *m_pointer;
    CanvasMapping map = mapping();
    float threshold = m_platform.input().dragThreshold();

    // Sends events only when the handling node changes, so moving from a button's picture to its
    // label is silent. The old node gets Exit before the new one gets Enter.
    auto updateHover = [&](Node* hit, PointerData& data) {
        Node* handler = nearestHandling(hit, PointerKind::Enter);
        Node* old = ps.hoverHandler.get();
        if (handler == old) return;
        if (old) send(old, PointerKind::Exit, data);
        ps.hoverHandler = handler;
        if (handler) send(handler, PointerKind::Enter, data);
    };

    for (const auto& ev : frame.pointer) {
        Vec2 pos = map.toCanvas(ev.position);
        PointerData data;
        data.position = pos;
        data.pressPosition = ps.pressCanvas;
        data.delta = pos - ps.lastCanvas;
        data.pressed = ps.pressed.get();
        data.dragging = ps.dragging;
        switch (ev.phase) {
        case platform::PointerPhase::Down: {
            Node* hit = pick(pos);
            ps.down = true;
            ps.dragging = false;
            ps.pressCanvas = pos;
            ps.pressWindow = ev.position;
            ps.pressed = hit;
            // The data was filled from the press before this one, so its press fields are set
            // again here.
            data.pressPosition = pos;
            data.delta = {};
            data.pressed = hit;
            data.hovered = hit;
            m_input.m_pressed = true;
            // A press outside the focused field ends its editing.
            if (TextInput* f = focusedInput(); f && !(hit && hit->isDescendantOf(f->node()))) setFocusedInput(nullptr);
            updateHover(hit, data);
            ps.downHandler = nearestHandling(hit, PointerKind::Down);
            ps.clickHandler = nearestHandling(hit, PointerKind::Click);
            ps.dragHandler.reset();
            send(ps.downHandler.get(), PointerKind::Down, data);
            break;
        }
        case platform::PointerPhase::Move: {
            Node* hit = pick(pos);
            data.hovered = hit;
            // Hover stays frozen during a drag, so nodes passed over on the way are not entered.
            if (!ps.dragging || !ps.down) updateHover(hit, data);
            if (ps.down && !ps.dragging) {
                Vec2 d = ev.position - ps.pressWindow;
                // The distance must exceed the threshold: if it is 10, a move of (6, 8) has length
                // 10 and is still a press, while (6, 9) starts a drag.
                if (d.length() > threshold) {
                    Node* handler = nearestHandling(ps.pressed.get(), PointerKind::BeginDrag);
                    // A BeginDrag handler anywhere up the tree is preferred to a nearer one that
                    // takes only Drag. With neither, the press stays a press and can still click,
                    // however far it moves.
                    if (!handler) handler = nearestHandling(ps.pressed.get(), PointerKind::Drag);
                    if (handler) {
                        ps.dragging = true;
                        data.dragging = true;
                        ps.dragHandler = handler;
                        // The press becomes a drag: what was pressed lets go and will not click.
                        if (Node* down = ps.downHandler.get(); down && down != handler) send(down, PointerKind::Up, data);
                        // Kept only when the dragged node also took the press; it then gets its Up
                        // after EndDrag.
                        if (!ps.downHandler.is(handler)) ps.downHandler.reset();
                        ps.clickHandler.reset();
                        if (Node* old = ps.hoverHandler.get(); old && old != handler) {
                            send(old, PointerKind::Exit, data);
                            ps.hoverHandler.reset();
                        }
                        // The first step covers the whole way from the press, so the distance
                        // spent on the threshold is not lost: pressed at y = 100 and now at 130,
                        // it is 30.
                        data.delta = pos - ps.pressCanvas;
                        send(handler, PointerKind::BeginDrag, data);
                        // Read again through the handle, because BeginDrag may have destroyed the
                        // node.
                        send(ps.dragHandler.get(), PointerKind::Drag, data);
                    }
                }
            } else if (ps.down && ps.dragging) {
                send(ps.dragHandler.get(), PointerKind::Drag, data);
            }
            break;
        }
        case platform::PointerPhase::Up: {
            // A release without a press before it sends nothing.
            if (!ps.down) break;
            Node* hit = pick(pos);
            data.hovered = hit;
            m_input.m_released = true;
            if (ps.dragging) {
                // A drag ends with EndDrag and then Up, without a click.
                send(ps.dragHandler.get(), PointerKind::EndDrag, data);
                if (Node* down = ps.downHandler.get()) send(down, PointerKind::Up, data);
            } else {
                Node* click = ps.clickHandler.get();
                if (Node* down = ps.downHandler.get()) send(down, PointerKind::Up, data);
                // A click needs the release over the node that would have taken it at the press.
                if (click && nearestHandling(hit, PointerKind::Click) == click) send(click, PointerKind::Click, data);
            }
            ps.down = false;
            ps.dragging = false;
            ps.downHandler.reset();
            ps.clickHandler.reset();
            ps.dragHandler.reset();
            // Touch has no hover: after a release nothing stays entered.
            updateHover(nullptr, data);
            break;
        }
        }
        // Updated for moves without a press as well, so the next event's delta covers just the
        // step since this one.
        ps.lastCanvas = pos;
    }
    m_input.m_pointer = map.toCanvas(frame.pointerPosition);
    // When the frame brought events, the last one decides, so the stored position agrees with what
    // the handlers were told.
    if (!frame.pointer.empty()) m_input.m_pointer = map.toCanvas(frame.pointer.back().position);
    // Taken after all events: a tap that starts and ends within one frame reads as pressed and
    // released, but not held.
    m_input.m_held = ps.down;

    if (frame.scroll != 0) {
        PointerData data;
        data.position = m_input.m_pointer;
        data.scroll = frame.scroll;
        Node* hit = pick(data.position);
        data.hovered = hit;
        // Sent once per frame at the final pointer position, and only to the nearest node that
        // takes it, so an inner list scrolls without moving the one around it.
        send(nearestHandling(hit, PointerKind::Scroll), PointerKind::Scroll, data);
    }
}

void Engine::dispatchText(const platform::InputFrame& frame) {
    TextInput* f = focusedInput();
    if (!f) return;
    // A field that was hidden while being edited loses the focus before it can receive more text.
    if (!f->node().activeInHierarchy()) {
        setFocusedInput(nullptr);
        return;
    }
    // Typed text goes in before backspace and Enter are handled, so characters arriving in the
    // same frame as Enter still reach the field before its editing ends.
    for (const auto& t : frame.text) f->typeText(t);
    f->setComposition(frame.composition);
    if (frame.backspace) f->backspace();
    if (frame.enter) setFocusedInput(nullptr);
}

} // namespace bb::engine
