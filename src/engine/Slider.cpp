/*
 * Keeps one value and derives the fill's width and the knob's place from it in layoutParts, which
 * runs after each change, on attach and on every tick, so a resized track catches up. Pointer
 * presses and drags go through setFromPointer, which reports changes; code goes through setValue,
 * which is silent unless asked.
 */
#include "engine/Slider.h"

#include "engine/Node.h"

#include <algorithm>

namespace bb::engine {

void Slider::setValue(float v, bool notify) {
    // The bounds are sorted first because the range may run backwards and std::clamp needs low
    // before high.
    v = std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    bool changed = v != m_value;
    m_value = v;
    layoutParts();
    if (notify && changed && onValueChanged) onValueChanged(m_value);
}

void Slider::setRange(float min, float max) {
    m_min = min;
    m_max = max;
    // Pulls the old value into the new range without notifying: 1 becomes 2 when the range turns
    // into 2..5.
    setValue(m_value, false);
}

float Slider::normalizedValue() const {
    if (m_max == m_min) return 0;
    // Works for a reversed range too: 8 in 10..0 gives -2 / -10 = 0.2.
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::setParts(std::string fillName, std::string knobName) {
    m_fillName = std::move(fillName);
    m_knobName = std::move(knobName);
    layoutParts();
}

PointerKind Slider::pointerKinds() const {
    return PointerKind::Down | PointerKind::BeginDrag | PointerKind::Drag | PointerKind::EndDrag;
}

void Slider::onPointerDown(PointerData& e) {
    if (m_interactable) setFromPointer(e.position);
}

void Slider::onBeginDrag(PointerData& e) {
    if (m_interactable) setFromPointer(e.position);
}

void Slider::onDrag(PointerData& e) {
    if (m_interactable) setFromPointer(e.position);
}

void Slider::setFromPointer(Vec2 canvas) {
    CanvasRect r = node().worldRect();
    if (r.width <= 0) return;
    float n = std::clamp((canvas.x - r.left) / r.width, 0.0f, 1.0f);
    // A mirrored track has its minimum on the right, so 0.25 from the left counts as 0.75.
    if (node().worldScale().x < 0) n = 1 - n;
    float old = m_value;
    m_value = m_min + n * (m_max - m_min);
    layoutParts();
    if (m_value != old && onValueChanged) onValueChanged(m_value);
}

void Slider::layoutParts() {
    Node* n = m_nodeOrNull();
    if (!n) return;
    float f = normalizedValue();
    Vec2 track = n->size();
    if (Node* fill = n->find(m_fillName)) {
        // The fill grows from the track's left edge.
        fill->setStretch(false);
        // Anchor and pivot share the left edge, so x = 0 pins the fill there and only its width
        // varies: a 200 wide track at 0.25 gives 50.
        fill->setAnchor({0, 0.5f});
        fill->setPivot({0, 0.5f});
        fill->setPosition(Vec2{0, fill->position().y});
        fill->setSize({track.x * f, fill->size().y});
    }
    if (Node* knob = n->find(m_knobName)) {
        knob->setAnchor({f, 0.5f});
        knob->setPosition(Vec2{0, knob->position().y});
    }
}

} // namespace bb::engine
