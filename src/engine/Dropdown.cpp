/*
 * Keeps a chosen index into a list of options, mirrors it in a caption text, and shows the options
 * in a pop-up list on demand. A click opens the list, which is built as a separate tree and hung
 * under the engine's overlay; tapping a row goes through pick to setValue, and tapping the blocker
 * just closes. Because the list is not a child of the dropdown, either can go first, so both sides
 * check alive tokens. Each value change passes through a clamp and refreshes the caption.
 */
#include "engine/Dropdown.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

void Dropdown::setOptions(std::vector<std::string> options) {
    m_options = std::move(options);
    // A shorter list pulls the index back without notifying: value 4 with three options becomes 2.
    // An empty list gives 0.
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
    // Compared after clamping, so an out-of-range request that ends on the old value does not
    // notify.
    if (m_value != old && onValueChanged) onValueChanged(m_value);
}

// The caption is looked up by name on each call; before attachment, or without such a node or
// Text, nothing happens.
void Dropdown::refreshCaption() {
    Node* n = m_nodeOrNull();
    if (!n) return;
    Node* caption = n->find(m_captionName);
    if (!caption) return;
    Text* t = caption->get<Text>();
    if (!t) return;
    // With no options the index is 0 but names nothing, so the caption is blanked.
    t->setText(m_value >= 0 && m_value < static_cast<int>(m_options.size()) ? m_options[static_cast<std::size_t>(m_value)]
                                                                            : std::string());
}

void Dropdown::onPointerClick(PointerData&) {
    if (isOpen())
        close();
    else
        open();
}

// Closes first, so onValueChanged runs when the dropdown has already let go of its list.
void Dropdown::pick(int option) {
    close();
    setValue(option);
}

void Dropdown::open() {
    Engine* e = engineOrNull();
    // Past this point there is at least one option, which the clamps to a lower bound of 1 below
    // depend on.
    if (!e || isOpen() || m_options.empty()) return;
    Node& overlay = e->overlayRoot();
    CanvasRect me = node().worldRect();

    // A transparent blocker over the whole canvas: a tap outside the list closes it.
    auto root = std::make_unique<Node>("DropdownList");
    root->setStretch(true);
    auto& blocker = root->add<PointerHandler>();
    // The token is checked before this is touched, as the dropdown may be destroyed while its list
    // is still in the overlay.
    blocker.click = [this, alive = node().aliveToken()](PointerData&) {
        if (alive.alive()) close();
    };

    const int count = static_cast<int>(m_options.size());
    const float rowH = m_style.rowHeight;
    // Half the border, but at most half a row: a border of 20 with rows of 60 gives 10.
    const float pad = m_style.listPicture.empty() ? 0 : std::min(m_style.listBorder, rowH) * 0.5f;
    // The room the list has: its window's rectangle (or the canvas), below the box or above it.
    CanvasRect bounds = e->canvasRect();
    if (!m_style.boundsNode.empty()) {
        const Node* screenRoot = &node();
        while (screenRoot->parent()) screenRoot = screenRoot->parent();
        // The search starts at the top of the tree because the bounds node need not be above the
        // dropdown; if it is not found, the canvas rectangle stays.
        if (const Node* b = screenRoot->find(m_style.boundsNode)) bounds = b->worldRect();
    }
    // The small addend keeps float rounding from losing a row that fits exactly. A room of 320
    // with pad 10 and rows of 60 gives 5; a room too small can give a negative count.
    auto rowsIn = [&](float room) { return static_cast<int>(std::floor((room - 2 * pad) / rowH + 1e-3f)); };
    const int wanted = std::clamp(m_style.visibleRows, 1, count);
    const int roomBelow = rowsIn(me.bottom - bounds.bottom), roomAbove = rowsIn(bounds.top() - me.top());
    // Below when the rows it wants fit there, or when there is more room below than above.
    const bool below = roomBelow >= wanted || roomBelow >= roomAbove;
    // At least one row is shown even where none fits. Wanting 6 with room for 3 below and 5 above
    // opens upward with 5.
    const int shown = std::clamp(below ? roomBelow : roomAbove, 1, wanted);
    m_shownRows = shown;
    const float height = shown * rowH + 2 * pad;
    const float width = me.width;
    Node& panel = root->createChild("Panel");
    panel.setSize({width, height});
    // The pivot sits on the edge touching the box, so the panel grows away from it in either
    // direction.
    panel.setPivot({0.5f, below ? 1.0f : 0.0f});
    panel.setPosition(Vec2{me.center().x, below ? me.bottom : me.top()});
    auto& bg = panel.add<Image>(m_style.listPicture);
    if (m_style.listPicture.empty()) bg.setColor(Color{1, 1, 1, 1});
    if (m_style.listBorder > 0) {
        bg.setMode(ImageMode::Sliced);
        bg.setBorder(m_style.listBorder, m_style.listBorder, m_style.listBorder, m_style.listBorder);
    }

    // The rows keep inside the list's frame, and clear of the scroll bar when there is one.
    const float barRoom = count > shown ? 28.0f : 0.0f;
    const float rowWidth = std::max(rowH, width - 2 * pad - barRoom);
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
        // Moving left by half the bar's room frees it on the right: at width 400 and pad 10 a row
        // is 352 wide, with 10 units left of it and 38 right. Y grows upward, so later rows get
        // lower positions.
        row.setPosition(Vec2{-barRoom / 2, -i * rowH});
        row.setSize({rowWidth, rowH});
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
    // Aims to put the chosen row in the middle, within the scroll range. With 10 options, 5 shown
    // and rows of 60, index 6 gives 240, while index 9 gives 420 and is held at 300.
    content.setPosition(Vec2{0, std::clamp((m_value - (shown - 1) / 2.0f) * rowH, 0.0f, maxTop)});

    // More options than rows: a scroll bar along the right edge says so, and where the list is.
    if (count > shown) {
        constexpr float kBarWidth = 14;
        const float trackHeight = shown * rowH - 16;
        Node& track = panel.createChild("ScrollTrack");
        track.setAnchor({1, 0.5f});
        track.setPivot({1, 0.5f});
        track.setPosition(Vec2{-pad * 0.6f - 4, 0});
        track.setSize({kBarWidth, trackHeight});
        Color faint = m_style.scrollBarColor;
        faint.a *= 0.25f;
        track.add<Image>(std::string()).setColor(faint);
        Node& thumb = track.createChild("ScrollThumb");
        // The thumb's share of the track is the share of options in view, 142 of 284 units for 5
        // of 10 rows of 60, but at least 28 so it stays visible in long lists.
        const float thumbHeight = std::max(kBarWidth * 2, trackHeight * static_cast<float>(shown) / static_cast<float>(count));
        thumb.setAnchor({0.5f, 1});
        thumb.setPivot({0.5f, 1});
        thumb.setSize({kBarWidth, thumbHeight});
        thumb.add<Image>(std::string()).setColor(m_style.scrollBarColor);
        // The captured reference names the thumb node, not a local, so the copy kept in onScrolled
        // stays usable after open() returns; thumb and ScrollView live under the same panel.
        auto place = [&thumb, trackHeight, thumbHeight](Vec2 normalized) {
            // Vertical 1 is the top of the list.
            thumb.setPosition(Vec2{0, -(1 - std::clamp(normalized.y, 0.0f, 1.0f)) * (trackHeight - thumbHeight)});
        };
        place(sv.normalizedPosition());
        sv.onScrolled = [place](Vec2 normalized) { place(normalized); };
    }

    // The tree joins the overlay only once it is complete; ownership moves there, and the dropdown
    // keeps a plain pointer with a token to tell whether it still holds.
    m_list = &overlay.addChild(std::move(root));
    m_listAlive = m_list->aliveToken();
}

void Dropdown::close() {
    if (!isOpen()) return;
    Node* list = m_list;
    // Both members are cleared before destroy(), so code running during the destruction no longer
    // finds the old list through them.
    m_list = nullptr;
    m_listAlive = AliveToken();
    list->destroy();
}

} // namespace bb::engine
