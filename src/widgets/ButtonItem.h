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

namespace bb {

class ButtonItem : public engine::Controller {
public:
    using Callback = std::function<void(ButtonItem*)>;

    ~ButtonItem() override;

    /// The visible part (card, picture and mark); hidden when the button shows no entry.
    engine::Node* GO_Container = nullptr;
    /// The entry's button picture.
    engine::Image* Img_ButtonSprite = nullptr;
    /// The selection mark.
    engine::Node* GO_Selected = nullptr;
    /// Position of the shown entry in the grid's list (may lie past its end when there is none).
    int DataIndex = -1;
    /// Told about a tap on this button.
    Callback selected;
    /// The entry shown, or null.
    ButtonItemData* BID_data = nullptr;

    /// Shows entry `data` (null: none) at list position `dataIndex`, and renames the node
    /// "Item_<iIndex>" ("Item_none" without an entry) so that scripts can tap it by item number.
    void SetData(int dataIndex, ButtonItemData* data, Callback callback);
    /// Shows or hides the selection mark.
    void SelectedChanged(bool selected);
    /// The tap: tells the grid, if it gave a callback.
    void OnSelected();
    /// Lets go of the entry and of the grid's callback (the grid is rebuilding or going).
    void Release();

    void bind() override;
    void onDestroy() override;

private:
    void lookUpParts();
    void detach();

    int m_subscription = 0;
};

} // namespace bb
