/*
 * Tells from pointer events whether a touch edits a text field or scrolls the list around it. The
 * field stays non-interactable until a release without a drag switches it on and focuses it. Drag
 * and wheel events are handed on to the list, and the tick ends editing once a press is held off
 * the field.
 */
#include "storage/AllowInputScroll.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/TextInput.h"

#include <utility>

namespace bb::storage {

using engine::PointerData;
using engine::PointerKind;

PointerKind AllowInputScroll::pointerKinds() const {
    return PointerKind::Down | PointerKind::Up | PointerKind::Enter | PointerKind::Exit | PointerKind::AllDrag |
           PointerKind::Scroll;
}

void AllowInputScroll::onAttach() {
    m_field = node().get<engine::TextInput>();
    if (!m_field) return;
    m_interactive = m_field->interactable();
    // A touch on the field must not start editing by itself: the release decides.
    if (m_interactive) m_field->setInteractable(false);
}

void AllowInputScroll::onPointerDown(PointerData& e) {
    // Drops a mark left by a drag whose release never arrived here; it would swallow this tap.
    m_dragEnded = false;
    if (!m_interactive) return;
    // The pressed node may lie below the field's node, so the walk climbs through its parents.
    for (engine::Node* n = e.pressed; n; n = n->parent())
        if (n == &node()) {
            m_releaseTypes = true;
            return;
        }
}

void AllowInputScroll::onPointerUp(PointerData&) {
    // The release that ends a drag comes after the drag's end here; it starts no editing.
    if (std::exchange(m_dragEnded, false)) return;
    if (!m_interactive || !m_releaseTypes || !m_field) return;
    m_field->setInteractable(true);
    m_field->focus();
}

void AllowInputScroll::onPointerEnter(PointerData&) { m_hover = true; }
void AllowInputScroll::onPointerExit(PointerData&) { m_hover = false; }

void AllowInputScroll::onBeginDrag(PointerData& e) {
    if (m_interactive && m_field) m_field->setInteractable(false);
    m_releaseTypes = false;
    m_list.onBeginDrag(e);
}

void AllowInputScroll::onDrag(PointerData& e) { m_list.onDrag(e); }

void AllowInputScroll::onEndDrag(PointerData& e) {
    m_list.onEndDrag(e);
    if (m_interactive && m_field) m_field->setInteractable(false);
    m_releaseTypes = true;
    // The line above allows typing again, so this mark alone keeps the drag's own release from
    // starting an edit.
    m_dragEnded = true;
}

void AllowInputScroll::onScroll(PointerData& e) { m_list.onScroll(e); }

void AllowInputScroll::tick(const engine::FrameTime&) {
    if (!m_interactive || !m_field || !m_field->interactable()) return;
    engine::Engine* e = engineOrNull();
    if (!e) return;
    // A touch anywhere else ends the editing.
    if (e->input().pointerHeld() && !m_hover) m_field->setInteractable(false);
}

} // namespace bb::storage
