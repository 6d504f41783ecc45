#pragma once
// Pointer events handed to callbacks, for nodes whose behaviour lives in a controller.
#include "engine/Component.h"

#include <functional>

namespace bb::engine {

class PointerHandler : public Component {
public:
    using Fn = std::function<void(PointerData&)>;
    Fn down, up, click, enter, exit, beginDrag, drag, endDrag, scroll;
    /// Whether presses stop at this node even when it has no image.
    bool target = true;

    PointerKind pointerKinds() const override;
    bool raycastTarget() const override { return target; }
    void onPointerDown(PointerData& e) override { if (down) down(e); }
    void onPointerUp(PointerData& e) override { if (up) up(e); }
    void onPointerClick(PointerData& e) override { if (click) click(e); }
    void onPointerEnter(PointerData& e) override { if (enter) enter(e); }
    void onPointerExit(PointerData& e) override { if (exit) exit(e); }
    void onBeginDrag(PointerData& e) override { if (beginDrag) beginDrag(e); }
    void onDrag(PointerData& e) override { if (drag) drag(e); }
    void onEndDrag(PointerData& e) override { if (endDrag) endDrag(e); }
    void onScroll(PointerData& e) override { if (scroll) scroll(e); }
};

} // namespace bb::engine
