#pragma once
// A frame that shows what its children draw only inside its own rectangle, as a scroll viewport
// does, without scrolling: a picture inside a passe-partout. Presses outside the rectangle do
// not reach the children either, so nothing that cannot be seen can be grabbed.
#include "engine/Component.h"

namespace bb::engine {

class ClipArea : public Component {
public:
    void draw(DrawContext& ctx) override;
    void drawAfterChildren(DrawContext& ctx) override;

private:
    bool m_pushed = false;
};

} // namespace bb::engine
