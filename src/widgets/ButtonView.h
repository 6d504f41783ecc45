#pragma once
// One row of an item picker grid (on the root node of a "Prefab/ButtonRow<n>" template): its
// buttons from left to right, given consecutive entries of the grid's list, and laid out evenly
// across whatever width the list gives the row.
#include "base/Geometry.h"
#include "engine/Controller.h"
#include "widgets/ButtonItem.h"
#include "widgets/ButtonItemData.h"

#include <vector>

namespace bb::widgets {

class ButtonView : public engine::Controller {
public:
    /// The row's buttons, left to right: the ButtonItem children of the row's node, in order.
    const std::vector<ButtonItem*>& buttons() const { return m_buttons; }

    /// Button k shows the entry at first + k, or nothing past the end of the list.
    void setData(const ButtonItemList& items, int first, const ButtonItem::Callback& tapped);
    /// Places the buttons in equal cells across the row's current size. Each keeps the shape its
    /// template gave it (a square card, a wide colour swatch), as large as its cell allows.
    void layoutButtons();

    void bind() override;
    void update() override;

private:
    std::vector<ButtonItem*> m_buttons;
    std::vector<Vec2> m_designSizes; // each button's size in the template
    Vec2 m_laidOutFor{-1, -1};       // the row size the buttons were last placed for
};

} // namespace bb::widgets
