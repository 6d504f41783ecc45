#include "widgets/ButtonView.h"

#include "engine/Node.h"

#include <algorithm>

namespace bb::widgets {

namespace {
// Space around each button inside its cell, as a fraction of the row's height, so that rows of
// any height keep the same airy look and neighbouring selection rings never touch.
constexpr float kMarginOfRowHeight = 0.08f;
constexpr float kMinMargin = 2;
} // namespace

void ButtonView::bind() {
    m_buttons.clear();
    m_designSizes.clear();
    for (std::size_t i = 0; i < node().childCount(); ++i) {
        engine::Node& c = node().child(i);
        if (auto* item = c.get<ButtonItem>()) {
            m_buttons.push_back(item);
            m_designSizes.push_back(c.size());
        }
    }
    if (m_buttons.empty())
        throw engine::BindError("item row \"" + node().path() + "\" has no ButtonItem children");
}

void ButtonView::setData(const ButtonItemList& items, int first, const ButtonItem::Callback& tapped) {
    const int count = static_cast<int>(items.size());
    for (std::size_t k = 0; k < m_buttons.size(); ++k) {
        int p = first + static_cast<int>(k);
        m_buttons[k]->setData(p, p >= 0 && p < count ? items[static_cast<std::size_t>(p)].get() : nullptr, tapped);
    }
    layoutButtons();
}

void ButtonView::layoutButtons() {
    Vec2 row = node().size();
    m_laidOutFor = row;
    const std::size_t n = m_buttons.size();
    if (n == 0 || row.x <= 0 || row.y <= 0) return;
    const float cellW = row.x / static_cast<float>(n);
    const float margin = std::max(kMinMargin, row.y * kMarginOfRowHeight);
    const float availW = std::max(0.0f, cellW - 2 * margin), availH = std::max(0.0f, row.y - 2 * margin);
    for (std::size_t k = 0; k < n; ++k) {
        engine::Node& b = m_buttons[k]->node();
        Vec2 design = m_designSizes[k];
        float s = design.x > 0 && design.y > 0 ? std::min(availW / design.x, availH / design.y) : 0;
        b.setStretch(false);
        b.setAnchor({(static_cast<float>(k) + 0.5f) / static_cast<float>(n), 0.5f});
        b.setPivot({0.5f, 0.5f});
        b.setPosition(Vec2{0, 0});
        b.setSize(design * s);
        // The whole cell takes the button's presses: a finger that lands in the space around a
        // picture still picks it, and neighbouring cells only touch.
        const Vec2 size = design * s;
        const float padX = std::max(0.0f, (cellW - size.x) / 2), padY = std::max(0.0f, (row.y - size.y) / 2);
        b.setHitPadding(padX, padY, padX, padY);
    }
}

void ButtonView::update() {
    // The list sets a row's size when it places the row; follow a later change of the list's width.
    if (node().size() != m_laidOutFor) layoutButtons();
}

} // namespace bb::widgets
