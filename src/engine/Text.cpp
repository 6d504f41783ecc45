#include "engine/Text.h"

#include "engine/DrawContext.h"

#include <cmath>

namespace bb::engine {

static bool sameStyle(const platform::TextStyle& a, const platform::TextStyle& b) {
    return a.size == b.size && a.bold == b.bold && a.color == b.color && a.wrapWidth == b.wrapWidth &&
           a.align == b.align && a.lineSpacing == b.lineSpacing && a.outlineColor == b.outlineColor &&
           a.outlineWidth == b.outlineWidth;
}

std::shared_ptr<platform::Texture> TextCache::get(DrawContext& ctx, const std::string& text,
                                                  platform::TextStyle style, float pixelScale) {
    style.size *= pixelScale;
    style.outlineWidth *= pixelScale;
    if (m_valid && text == m_text && m_scale == pixelScale && sameStyle(style, m_style)) return m_texture;
    m_valid = true;
    m_text = text;
    m_style = style;
    m_scale = pixelScale;
    m_texture.reset();
    m_pixelSize = {};
    if (text.empty() || style.size < 1 || !ctx.textRasterizer()) return nullptr;
    Picture pic = ctx.textRasterizer()->render(text, style);
    if (pic.empty()) return nullptr;
    m_texture = ctx.renderer().createTexture(pic);
    if (m_texture) m_pixelSize = {static_cast<float>(pic.width), static_cast<float>(pic.height)};
    return m_texture;
}

void drawTextTexture(DrawContext& ctx, const platform::Texture& tex, Vec2 px, platform::TextAlign align, float alpha) {
    RectF w = ctx.windowRect();
    float x = w.x;
    if (align == platform::TextAlign::Center) x = w.x + (w.w - px.x) / 2;
    if (align == platform::TextAlign::Right) x = w.x + w.w - px.x;
    float y = w.y + (w.h - px.y) / 2;
    // Whole pixels keep the glyphs sharp.
    RectF dst{std::round(x), std::round(y), px.x, px.y};
    Color c = ctx.tint();
    c.a *= ctx.opacity() * alpha;
    if (c.a <= 0) return;
    platform::DrawParams p;
    p.dst = dst;
    p.tint = c;
    ctx.renderer().draw(tex, p);
    ctx.countDraw();
}

void Text::draw(DrawContext& ctx) {
    float pixelScale = ctx.mapping().scale() * std::abs(ctx.transform().scale.y);
    platform::TextStyle style = m_style;
    style.wrapWidth = m_wrap ? static_cast<int>(ctx.windowRect().w) : 0;
    auto tex = m_cache.get(ctx, m_text, style, pixelScale);
    if (tex) drawTextTexture(ctx, *tex, m_cache.pixelSize(), m_style.align);
}

} // namespace bb::engine
