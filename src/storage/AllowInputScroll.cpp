/*
 * Decides whether a touch on a title field scrolls the list around it or starts typing. The field
 * is held non-interactable between edits: a press arms isAvaliable, a release without a drag
 * switches the field on and focuses it, and a drag goes to MainScroll instead. tick() switches the
 * field off again once a touch is held elsewhere. With m_interactive false the field is not
 * switched on here, but drags still scroll the list.
 */
#include "storage/AllowInputScroll.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/TextInput.h"

#include <utility>

namespace bb {

using engine::PointerData;
using engine::PointerKind;

// Drag and wheel events are taken here, so each has to be forwarded by hand or the list would not
// move over a field.
PointerKind AllowInputScroll::pointerKinds() const {
    return PointerKind::Down | PointerKind::Up | PointerKind::Enter | PointerKind::Exit | PointerKind::AllDrag |
           PointerKind::Scroll;
}

void AllowInputScroll::onAttach() { lookUp(); }

void AllowInputScroll::lookUp() {
    if (m_looked) return;
    inputField = node().get<engine::TextInput>();
    textField = &node();
    if (inputField && !m_looked) {
        m_interactive = inputField->interactable();
        // A touch on the field must not start editing by itself: the release decides.
        if (m_interactive) inputField->setInteractable(false);
    }
    for (engine::Node* n = node().parent(); n && !MainScroll; n = n->parent())
        if (n->tag() == "ScrollSceneSave") MainScroll = n->get<engine::ScrollView>();
    m_looked = MainScroll != nullptr;
}

void AllowInputScroll::onPointerDown(PointerData& e) {
    lookUp();
    // A new press forgets an earlier drag, so that its own tap is not swallowed.
    m_dragEnded = false;
    if (!m_interactive) return;
    // The press may have landed on a child of the field, so the search goes up through the
    // parents.
    for (engine::Node* n = e.pressed; n; n = n->parent())
        if (n == textField) {
            isAvaliable = true;
            return;
        }
}

void AllowInputScroll::onPointerUp(PointerData&) {
    // The release that ends a drag comes after the drag's end here; it starts no editing.
    if (std::exchange(m_dragEnded, false)) return;
    if (!m_interactive || !isAvaliable || !inputField) return;
    inputField->setInteractable(true);
    inputField->focus();
}

void AllowInputScroll::onPointerEnter(PointerData&) { isHover = true; }
void AllowInputScroll::onPointerExit(PointerData&) { isHover = false; }

void AllowInputScroll::onBeginDrag(PointerData& e) {
    lookUp();
    if (m_interactive && inputField) inputField->setInteractable(false);
    isAvaliable = false;
    if (MainScroll) MainScroll->onBeginDrag(e);
}

void AllowInputScroll::onDrag(PointerData& e) {
    if (MainScroll) MainScroll->onDrag(e);
}

void AllowInputScroll::onEndDrag(PointerData& e) {
    if (MainScroll) MainScroll->onEndDrag(e);
    if (m_interactive && inputField) inputField->setInteractable(false);
    // Armed again at once; m_dragEnded is what stops the release of this same drag from starting
    // an edit.
    isAvaliable = true;
    m_dragEnded = true;
}

void AllowInputScroll::onScroll(PointerData& e) {
    if (MainScroll) MainScroll->onScroll(e);
}

void AllowInputScroll::tick(const engine::FrameTime&) {
    if (!m_interactive || !inputField || !inputField->interactable()) return;
    engine::Engine* e = engineOrNull();
    if (!e) return;
    // A touch anywhere else ends the editing.
    if (e->input().pointerHeld() && !isHover) inputField->setInteractable(false);
}

} // namespace bb
