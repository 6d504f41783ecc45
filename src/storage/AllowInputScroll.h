#pragma once
// Sits on a title field inside the scene save list: a drag that starts on the field scrolls the
// list instead of opening the keyboard, and a plain tap still starts editing.
#include "engine/Component.h"

namespace bb::engine {
class ScrollView;
class TextInput;
} // namespace bb::engine

namespace bb {

class AllowInputScroll : public engine::Component {
public:
    /// The scrolling list: the scroll view of the node tagged "ScrollSceneSave" above the field.
    engine::ScrollView* MainScroll = nullptr;
    /// A tap may start editing (set at a press on the field, cleared while a drag is under way).
    bool isAvaliable = false;
    /// The pointer is over the field.
    bool isHover = false;
    engine::TextInput* inputField = nullptr;
    /// The node showing the field's text (the field's own node here).
    engine::Node* textField = nullptr;

    engine::PointerKind pointerKinds() const override;
    bool raycastTarget() const override { return true; }
    void onAttach() override;
    void onPointerDown(engine::PointerData& e) override;
    void onPointerUp(engine::PointerData& e) override;
    void onPointerEnter(engine::PointerData& e) override;
    void onPointerExit(engine::PointerData& e) override;
    void onBeginDrag(engine::PointerData& e) override;
    void onDrag(engine::PointerData& e) override;
    void onEndDrag(engine::PointerData& e) override;
    void onScroll(engine::PointerData& e) override;
    void tick(const engine::FrameTime& time) override;

private:
    /// Finds the list and the field once the field sits in its row.
    void lookUp();
    bool m_interactive = false;  // the field takes typing at all (it did when the part arrived)
    bool m_looked = false;
    bool m_dragEnded = false;    // the next release belongs to a drag that just ended
};

} // namespace bb
