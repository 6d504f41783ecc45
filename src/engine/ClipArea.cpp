#include "engine/ClipArea.h"

#include "engine/DrawContext.h"

namespace bb::engine {

void ClipArea::draw(DrawContext& ctx) {
    ctx.pushClip(ctx.rect());
    m_pushed = true;
}

void ClipArea::drawAfterChildren(DrawContext& ctx) {
    // A walk that skipped this node's own parts (outside the clip above) pushed nothing.
    if (!m_pushed) return;
    m_pushed = false;
    ctx.popClip();
}

} // namespace bb::engine
