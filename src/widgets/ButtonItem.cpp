#include "widgets/ButtonItem.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"

#include <string>

namespace bb {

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
    handle("OnSelected", [this] { OnSelected(); });
}

void ButtonItem::lookUpParts() {
    if (GO_Container) return;
    GO_Container = &partOf(node(), "GO_Container");
    GO_Selected = &partOf(node(), "GO_Selected");
    Img_ButtonSprite = partOf(node(), "Img_ButtonSprite").get<engine::Image>();
    if (!Img_ButtonSprite) throw engine::BindError("item button \"" + node().path() + "\": Img_ButtonSprite has no image");
}

void ButtonItem::SetData(int dataIndex, ButtonItemData* data, Callback callback) {
    lookUpParts();
    selected = std::move(callback);
    GO_Container->setActive(data != nullptr);
    // An empty cell must not take taps meant for nothing.
    if (auto* b = node().get<engine::Button>()) b->setInteractable(data != nullptr);
    if (data) Img_ButtonSprite->setPicture(data->sButtonImage);
    detach();
    DataIndex = dataIndex;
    BID_data = data;
    node().setName(data ? "Item_" + std::to_string(data->iIndex) : std::string("Item_none"));
    if (data) {
        m_subscription = data->selectedChanged.attach([this](bool on) { SelectedChanged(on); });
        SelectedChanged(data->Selected());
    } else {
        SelectedChanged(false);
    }
}

void ButtonItem::SelectedChanged(bool on) {
    if (GO_Selected) GO_Selected->setActive(on);
}

void ButtonItem::OnSelected() {
    if (selected) selected(this);
}

void ButtonItem::Release() {
    detach();
    BID_data = nullptr;
    selected = nullptr;
}

void ButtonItem::detach() {
    if (BID_data && m_subscription) BID_data->selectedChanged.detach(m_subscription);
    m_subscription = 0;
}

void ButtonItem::onDestroy() {
    // The entries belong to the grid, which may go in the same teardown: let go while both exist.
    Release();
    engine::Controller::onDestroy();
}

} // namespace bb
