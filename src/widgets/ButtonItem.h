#pragma once
// One button of an item picker grid's row. It shows one entry (or nothing, at the end of the
// last row), follows that entry's selection with its mark, and reports a tap to the grid.
//
// It is a small controller so that a row template can put it on a node by name
// ("controller": "ButtonItem") and so that the button's "OnSelected" handler, registered in
// bind(), is found on the button's own node before any other controller.
#include "engine/Controller.h"
#include "widgets/ButtonItemData.h"

#include <functional>

namespace bb::engine {
class Image;
class Node;
} // namespace bb::engine

namespace bb::widgets {

class ButtonItem : public engine::Controller {
public:
    /// Told about a tap on this button.
    using Callback = std::function<void(ButtonItem&)>;

    ~ButtonItem() override;

    /// Shows entry `entry` (null: none) at list position `position`, and renames the node
    /// "Item_<item number>" ("Item_none" without an entry) so that scripts can tap it by item number.
    void setData(int position, ButtonItemData* entry, Callback tapped);
    /// Lets go of the entry and of the grid's callback (the grid is rebuilding or going).
    void release();
    /// The tap (the button's "OnSelected"): tells the grid, if it gave a callback.
    void onSelected();

    /// Position of the shown entry in the grid's list (may lie past its end when there is none).
    int position() const { return m_position; }
    /// The entry shown, or null.
    ButtonItemData* entry() const { return m_entry; }

    void bind() override;
    void onDestroy() override;

private:
    void lookUpParts();
    void detach();
    /// Shows or hides the selection mark.
    void showMark(bool on);

    /// The visible part (card, picture and mark); hidden when the button shows no entry.
    engine::Node* m_container = nullptr;
    /// The entry's button picture.
    engine::Image* m_picture = nullptr;
    /// The selection mark.
    engine::Node* m_mark = nullptr;
    int m_position = -1;
    Callback m_tapped;
    ButtonItemData* m_entry = nullptr;
    int m_subscription = 0;
};

} // namespace bb::widgets
