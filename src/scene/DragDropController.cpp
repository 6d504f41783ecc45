#include "scene/DragDropController.h"

#include "composition/SceneObject.h"
#include "core/Singleton.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/PointerHandler.h"
#include "scene/SceneController.h"
#include "scene/Trash.h"

#include <utility>

namespace bb {

using core::Singleton;

using engine::Node;

DragDropController::DragDropController(SceneController& controller, Trash& trash)
    : SC_Controller(&controller), T_Trash(&trash) {}

bool DragDropController::anyWindowOpen() const {
    const Singleton* s = Singleton::instance;
    return s && (s->windowOpen(core::Window::Setting) || s->windowOpen(core::Window::Tutorial) || s->windowOpen(core::Window::Info) ||
                 s->windowOpen(core::Window::MoreApps) || s->windowOpen(core::Window::SaveLoad));
}

void DragDropController::attach(Node& object) {
    auto& relay = object.getOrAdd<engine::PointerHandler>();
    relay.down = [this](engine::PointerData& e) { OnPointerDown(e.position); };
    relay.up = [this](engine::PointerData&) { OnPointerUp(); };
    relay.beginDrag = [this](engine::PointerData& e) { OnDragBegin(e.position); };
    relay.drag = [this](engine::PointerData& e) { OnDrag(e.position); };
}

void DragDropController::OnPointerDown(Vec2 p) {
    if (anyWindowOpen()) return;
    resPos_x = p.x;
    resPos_y = p.y;
    resPos_z = 0;
    R_Hit = SC_Controller->engine().hitAreasAt(p);
    // The trash area has a hit area of its own; only scene objects can be grabbed. The object
    // taken is the one drawn in front: its container's place, then its own. That is the one
    // with the greatest stacking key, except in a scene holding more than 300 objects in
    // GO_Scene, whose keys then pass those of the effects drawn in front of them.
    Node* front = nullptr;
    auto drawOrder = [](const Node& n) {
        return std::pair{n.parent() ? n.parent()->siblingIndex() : 0, n.siblingIndex()};
    };
    for (engine::HitArea* hit : R_Hit) {
        Node& n = hit->node();
        if (!SceneObject::of(n)) continue;
        if (!front || drawOrder(n) > drawOrder(*front)) front = &n;
    }
    if (!front) return;
    icon = front;
    m_iconAlive = front->aliveToken();
    T_Trash->SetObjectName(front->name());
    SC_Controller->DragBegin(*front);
}

void DragDropController::OnDragBegin(Vec2 p) {
    bMove = true;
    prevDragPos_x = p.x;
    prevDragPos_y = p.y;
}

void DragDropController::OnDrag(Vec2 p) {
    Node* object = held();
    if (!object) return;
    Vec2 world = object->worldPosition();
    resPos_x = world.x + (p.x - prevDragPos_x);
    resPos_y = world.y + (p.y - prevDragPos_y);
    object->setWorldPosition({resPos_x, resPos_y});
    prevDragPos_x = p.x;
    prevDragPos_y = p.y;
}

void DragDropController::OnPointerUp() {
    if (anyWindowOpen()) return;
    if (Node* object = held()) {
        const int kind = bMove ? 0 : object->name().find("Image_SpeechBubble") != std::string::npos ? 2 : 1;
        SC_Controller->DragEnd(*object, kind);
    }
    icon = nullptr;
    m_iconAlive = {};
    T_Trash->SetObjectName("");
    bMove = false;
}

} // namespace bb
