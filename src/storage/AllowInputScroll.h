#pragma once
// Sits on a title field inside the scene save list: a drag that starts on the field scrolls the
// list instead of opening the keyboard, and a plain tap still starts editing.
#include "engine/Component.h"

namespace bb::engine {
class ScrollView;
class TextInput;
} // namespace bb::engine

namespace bb::storage {

class AllowInputScroll : public engine::Component {
public:
    /// `list` is the scrolling list the field's row sits in; the field is the text input on the
    /// node this part is added to.
    explicit AllowInputScroll(engine::ScrollView& list) : m_list(list) {}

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
    engine::ScrollView& m_list;
    engine::TextInput* m_field = nullptr;
    bool m_interactive = false;  // the field takes typing at all (it did when the part arrived)
    /// A release may start editing (set at a press on the field, cleared while a drag is under way).
    bool m_releaseTypes = false;
    /// The pointer is over the field.
    bool m_hover = false;
    bool m_dragEnded = false;    // the next release belongs to a drag that just ended
};

} // namespace bb::storage
