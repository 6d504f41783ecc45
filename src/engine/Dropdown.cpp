/*
 * Shows the chosen option in a caption and, when tapped, builds a list of all options as a
 * separate tree in the overlay layer. A tap on a row goes through pick(), which closes the list
 * and then sets the value; a tap on the blocker only closes it. The list is built anew on each
 * opening, so changed options or style show the next time. The overlay owns the list, and the
 * drop-down keeps a plain pointer with a token that tells whether it still exists.
 */
#include "engine/Dropdown.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

#include <algorithm>

namespace bb::engine {

void Dropdown::setOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs a range that
    // is not reversed.
    m_value = std::clamp(m_value, 0, std::max(0, static_cast<int>(m_options.size()) - 1));
    refreshCaption();
}

void Dropdown::setValueWithoutNotify(int v) {
    m_value = std::clamp(v, 0, std::max(0, static_cast<int>(m_options.size()) - 1));
    refreshCaption();
}

void Dropdown::setValue(int v) {
    int old = m_value;
    setValueWithoutNotify(v);
    // Compared after clamping: with three options and value 2, setValue(9) gives 2 again and
    // notifies no one.
    if (m_value != old && onValueChanged) onValueChanged(m_value);
}

void Dropdown::refreshCaption() {
    Node* n = m_nodeOrNull();
    // Options may be set before the part is attached; onAttach() then fills the caption.
    if (!n) return;
    Node* caption = n->find(m_captionName);
    if (!caption) return;
    Text* t = caption->get<Text>();
    if (!t) return;
    t->setText(m_value >= 0 && m_value < static_cast<int>(m_options.size()) ? m_options[static_cast<std::size_t>(m_value)]
                                                                            : std::string());
}

void Dropdown::onPointerClick(PointerData&) {
    if (isOpen())
        close();
    else
        open();
}

void Dropdown::pick(int option) {
    // Closed first, so onValueChanged runs with isOpen() already false.
    close();
    setValue(option);
}

void Dropdown::open() {
    Engine* e = engineOrNull();
    if (!e || isOpen() || m_options.empty()) return;
    Node& overlay = e->overlayRoot();
    CanvasRect me = node().worldRect();

    // A transparent blocker over the whole canvas: a tap outside the list closes it.
    auto root = std::make_unique<Node>("DropdownList");
    root->setStretch(true);
    auto& blocker = root->add<PointerHandler>();
    // The list hangs in the overlay and not below this node, so the token is checked before `this`
    // is used.
    blocker.click = [this, alive = node().aliveToken()](PointerData&) {
        if (alive.alive()) close();
    };

    const int count = static_cast<int>(m_options.size());
    const int shown = std::clamp(m_style.visibleRows, 1, count);
    const float rowH = m_style.rowHeight;
    // Half the border, with the border capped at one row: a border of 40 and rows of 96 give 20.
    const float pad = m_style.listPicture.empty() ? 0 : std::min(m_style.listBorder, rowH) * 0.5f;
    const float height = shown * rowH + 2 * pad;
    const float width = me.width;
    // Below the drop-down when there is room on the canvas, else above it.
    bool below = me.bottom - height >= e->canvasRect().bottom;
    Node& panel = root->createChild("Panel");
    panel.setSize({width, height});
    panel.setPivot({0.5f, below ? 1.0f : 0.0f});
    panel.setPosition(Vec2{me.center().x, below ? me.bottom : me.top()});
    auto& bg = panel.add<Image>(m_style.listPicture);
    if (m_style.listPicture.empty()) bg.setColor(Color{1, 1, 1, 1});
    if (m_style.listBorder > 0) {
        bg.setMode(ImageMode::Sliced);
        bg.setBorder(m_style.listBorder, m_style.listBorder, m_style.listBorder, m_style.listBorder);
    }

    Node& viewport = panel.createChild("Viewport");
    viewport.setStretch(true, 0, pad, 0, pad);
    auto& sv = viewport.add<ScrollView>("Content");
    sv.setDirections(true, false);
    Node& content = viewport.createChild("Content");
    content.setAnchor({0.5f, 1});
    content.setPivot({0.5f, 1});
    content.setSize({width, count * rowH});

    for (int i = 0; i < count; ++i) {
        Node& row = content.createChild("Item" + std::to_string(i));
        row.setAnchor({0.5f, 1});
        row.setPivot({0.5f, 1});
        // Rows hang from the content's top edge, so y falls: row 2 at height 96 sits at -192.
        row.setPosition(Vec2{0, -i * rowH});
        row.setSize({width, rowH});
        if (i == m_value) {
            auto& hl = row.add<Image>(m_style.highlightPicture);
            if (m_style.highlightPicture.empty()) hl.setColor(Color{0, 0, 0, 0.12f});
        }
        auto& b = row.add<Button>();
        b.onClick = [this, i, alive = node().aliveToken()] {
            if (alive.alive()) pick(i);
        };
        Node& label = row.createChild("Text");
        label.setStretch(true, 24, 0, 24, 0);
        auto& t = label.add<Text>(m_options[static_cast<std::size_t>(i)]);
        t.setFontSize(m_style.textSize);
        t.setColor(m_style.textColor);
        t.setWrap(false);
    }
    // The chosen option starts in view.
    float maxTop = std::max(0.0f, count * rowH - shown * rowH);
    // Aims to centre the option, within the scroll range. With 10 rows of 96 and 6 shown the limit
    // is 384: option 5 gives 240, option 9 would give 624 and is held at 384, option 0 gives 0.
    content.setPosition(Vec2{0, std::clamp((m_value - (shown - 1) / 2.0f) * rowH, 0.0f, maxTop)});

    m_list = &overlay.addChild(std::move(root));
    m_listAlive = m_list->aliveToken();
}

void Dropdown::close() {
    if (!isOpen()) return;
    Node* list = m_list;
    // Cleared before destroy(), so a further close() from a hook returns at once.
    m_list = nullptr;
    m_listAlive = AliveToken();
    list->destroy();
}

} // namespace bb::engine
