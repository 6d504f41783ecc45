/*
 * Hit-area callbacks set in bind() compare what enters with the object last given to setHeld(),
 * then pass the result on as a tint and a trashArmed() call.
 */
#include "scene/Trash.h"

#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/Image.h"

namespace bb::scene {

void Trash::bind() {
    auto& area = node().getOrAdd<engine::HitArea>();
    area.onEnter = [this](engine::HitArea& other) {
        if (!holds(other.node())) return;
        if (auto* idle = node().get<engine::FrameAnimation>()) idle->stop();
        tint(kLit);
        if (m_owner) m_owner->trashArmed(true);
    };
    area.onLeave = [this](engine::HitArea&) {
        tint(kUnlit);
        if (m_owner) m_owner->trashArmed(false);
    };
}

void Trash::setHeld(const engine::Node* object) {
    m_held = object;
    // holds() needs this token too, since the pointer alone cannot tell that its object was
    // destroyed.
    m_heldAlive = object ? object->aliveToken() : engine::AliveToken{};
}

void Trash::tint(Color c) {
    m_colour = c;
    if (auto* image = node().get<engine::Image>()) image->setColor(c);
}

} // namespace bb::scene
