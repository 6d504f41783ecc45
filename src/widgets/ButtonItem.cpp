#include "widgets/ButtonItem.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"

#include <string>

namespace bb::widgets {

namespace {

// Looks below the button only: a Controller::find would fall back to the whole screen and
// quietly pick another button's part.
engine::Node& partOf(engine::Node& button, const char* name) {
    if (engine::Node* n = button.find(name)) return *n;
    throw engine::BindError("item button \"" + button.path() + "\" has no child \"" + name +
                            "\" (see the ButtonRow templates)");
}

} // namespace

ButtonItem::~ButtonItem() { detach(); }

void ButtonItem::bind() {
    lookUpParts();
    handle("OnSelected", [this] { onSelected(); });
}

void ButtonItem::lookUpParts() {
    if (m_container) return;
    m_container = &partOf(node(), "GO_Container");
    m_mark = &partOf(node(), "GO_Selected");
    m_picture = partOf(node(), "Img_ButtonSprite").get<engine::Image>();
    if (!m_picture) throw engine::BindError("item button \"" + node().path() + "\": Img_ButtonSprite has no image");
}

void ButtonItem::setData(int position, ButtonItemData* entry, Callback tapped) {
    lookUpParts();
    m_tapped = std::move(tapped);
    m_container->setActive(entry != nullptr);
    // An empty cell must not take taps meant for nothing.
    if (auto* b = node().get<engine::Button>()) b->setInteractable(entry != nullptr);
    if (entry) m_picture->setPicture(entry->picture());
    detach();
    m_position = position;
    m_entry = entry;
    node().setName(entry ? "Item_" + std::to_string(entry->item()) : std::string("Item_none"));
    if (entry) {
        m_subscription = entry->selectedChanged().attach([this](bool on) { showMark(on); });
        showMark(entry->selected());
    } else {
        showMark(false);
    }
}

void ButtonItem::showMark(bool on) {
    if (m_mark) m_mark->setActive(on);
}

void ButtonItem::onSelected() {
    if (m_tapped) m_tapped(*this);
}

void ButtonItem::release() {
    detach();
    m_entry = nullptr;
    m_tapped = nullptr;
}

void ButtonItem::detach() {
    if (m_entry && m_subscription) m_entry->selectedChanged().detach(m_subscription);
    m_subscription = 0;
}

void ButtonItem::onDestroy() {
    // The entries belong to the grid, which may go in the same teardown: let go while both exist.
    release();
    engine::Controller::onDestroy();
}

} // namespace bb::widgets
