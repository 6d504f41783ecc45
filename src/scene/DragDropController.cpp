#include "scene/DragDropController.h"

#include "composition/SceneModel.h"
#include "composition/SceneObject.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/PointerHandler.h"
#include "scene/Trash.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace bb::scene {

using core::Singleton;
using engine::Node;
using composition::SceneModel;
using composition::SceneObject;

namespace {

/// How far around the finger's point a picture may show and still be what the finger meant:
/// about a child's fingertip (canvas units).
constexpr float kFingertip = 40;

} // namespace

DragDropController::DragDropController(engine::Engine& engine, const SceneModel& scene, DragOwner& owner, Trash& trash)
    : m_engine(engine), m_scene(scene), m_owner(owner), m_trash(trash), m_shapes(engine.assets()) {}

bool DragDropController::anyWindowOpen() const {
    const Singleton* s = Singleton::instance;
    return s && (s->windowOpen(core::Window::Setting) || s->windowOpen(core::Window::Tutorial) || s->windowOpen(core::Window::Info) ||
                 s->windowOpen(core::Window::MoreApps) || s->windowOpen(core::Window::SaveLoad));
}

void DragDropController::attach(Node& object) {
    auto& relay = object.getOrAdd<engine::PointerHandler>();
    relay.down = [this](engine::PointerData& e) { onPointerDown(e.position); };
    relay.up = [this](engine::PointerData&) { onPointerUp(); };
    relay.beginDrag = [this](engine::PointerData& e) { onDragBegin(e.position); };
    relay.drag = [this](engine::PointerData& e) { onDrag(e.position); };
}

Node* DragDropController::objectAt(Vec2 p) const {
    // The trash area has a hit area of its own; only scene objects can be grabbed. The object
    // taken is the one drawn in front: its container's place, then its own. That is the one
    // with the greatest stacking key, except in a scene holding more than 300 objects in
    // GO_Scene, whose keys then pass those of the effects drawn in front of them.
    // Of objects that overlap there, the front-most whose picture shows under the finger wins
    // over one whose box alone reaches it (a gift's empty corner over an animal); where no
    // picture shows, the box decides as it always has.
    auto drawOrder = [](const Node& n) {
        return std::pair{n.parent() ? n.parent()->siblingIndex() : 0, n.siblingIndex()};
    };
    std::vector<Node*> under;
    for (engine::HitArea* hit : m_engine.hitAreasAt(p))
        if (SceneObject::of(hit->node())) under.push_back(&hit->node());
    if (under.empty()) return nullptr;
    // Front to back, so that only the pictures in front of the one found are looked at.
    std::sort(under.begin(), under.end(), [&](const Node* a, const Node* b) { return drawOrder(*a) > drawOrder(*b); });
    for (Node* n : under)
        if (m_shapes.shows(*n, p, kFingertip)) return n;
    return under.front();
}

void DragDropController::onPointerDown(Vec2 p) {
    if (anyWindowOpen()) return;
    Node* front = objectAt(p);
    if (!front) return;
    m_held = front;
    m_heldAlive = front->aliveToken();
    m_trash.setHeld(front);
    m_owner.dragBegin(*front);
}

void DragDropController::onDragBegin(Vec2 p) {
    m_moved = true;
    m_lastDrag = p;
}

void DragDropController::onDrag(Vec2 p) {
    Node* object = held();
    if (!object) return;
    object->setWorldPosition(object->worldPosition() + (p - m_lastDrag));
    m_lastDrag = p;
}

Release DragDropController::tapOf(const Node& object) const {
    const composition::PlacedObject* placed = m_scene.placedOf(object);
    return placed && placed->kind == composition::ObjectKind::Bubble ? Release::BubbleTapped : Release::Tapped;
}

void DragDropController::onPointerUp() {
    if (anyWindowOpen()) return;
    if (Node* object = held()) m_owner.dragEnd(*object, m_moved ? Release::Dragged : tapOf(*object));
    m_held = nullptr;
    m_heldAlive = {};
    m_trash.setHeld(nullptr);
    m_moved = false;
}

} // namespace bb::scene
