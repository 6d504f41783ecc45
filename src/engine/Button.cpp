/*
 * Pointer events set two flags, held and over, and updateLook() derives the drawn look from them.
 * Clicks take a separate path through click(), which does not depend on the flags.
 */
#include "engine/Button.h"

#include "engine/Node.h"

namespace bb::engine {

namespace {
// The pressed look: a slight shrink and a darker tint while the finger is on the button.
constexpr float kPressedScale = 0.95f;
constexpr Color kPressedTint{0.8f, 0.8f, 0.8f, 1};
} // namespace

std::string Button::label() const {
    if (m_handler.empty()) return {};
    if (!m_arg) return m_handler;
    return m_handler + "(" + std::to_string(*m_arg) + ")";
}

void Button::click() {
    if (m_interactable && onClick) onClick();
}

PointerKind Button::pointerKinds() const {
    return PointerKind::Down | PointerKind::Up | PointerKind::Click | PointerKind::Enter | PointerKind::Exit;
}

void Button::onPointerDown(PointerData&) {
    if (!m_interactable) return;
    m_held = true;
    // Set here as well, so the pressed look does not depend on an enter event coming first.
    m_over = true;
    updateLook();
}

void Button::onPointerUp(PointerData&) {
    m_held = false;
    updateLook();
}

void Button::onPointerEnter(PointerData&) {
    m_over = true;
    updateLook();
}

void Button::onPointerExit(PointerData&) {
    m_over = false;
    updateLook();
}

void Button::onPointerClick(PointerData&) { click(); }

// Clears both flags, so a button hidden in mid-press does not come back looking pressed.
void Button::onHide() {
    m_held = false;
    m_over = false;
    updateLook();
}

void Button::updateLook() {
    // Sliding off restores the normal look, and sliding back while still held presses it again.
    bool pressed = m_held && m_over && m_interactable;
    node().setDrawAdjust(pressed ? kPressedScale : 1.0f, pressed ? kPressedTint : Color::white());
}

} // namespace bb::engine
