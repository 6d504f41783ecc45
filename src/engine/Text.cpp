#include "engine/Text.h"

#include "engine/DrawContext.h"

#include <cmath>

namespace bb::engine {

namespace {

// Shared by all texts. Switching it needs no cache reset, since a differing pixel scale already
// makes get rebuild.
bool rasteriseAtDrawn = false;

// Colours are tints, so they are not part of what makes a text look different.
bool sameShape(const platform::TextStyle& a, const platform::TextStyle& b) {
    // Of the outline's colour only whether it is visible matters here. wrapWidth is left out
    // because pixelStyle clears it.
    return a.size == b.size && a.bold == b.bold && a.align == b.align && a.lineSpacing == b.lineSpacing &&
           (a.outlineColor.a > 0) == (b.outlineColor.a > 0) && a.outlineWidth == b.outlineWidth;
}

bool sameFit(const TextFit& a, const TextFit& b) {
    return a.box.x == b.box.x && a.box.y == b.box.y && a.wrap == b.wrap && a.floorFraction == b.floorFraction &&
           a.ellipsis == b.ellipsis;
}

} // namespace

std::string_view TextCache::shownPart(std::string_view text, const platform::TextStyle& units, const TextFit& fit,
                                      float pixelScale) {
    // The layout reads at most one code point past what the box can show, and a code point takes
    // at most four bytes.
    std::size_t cap = platform::shownCodePointsAtMost(pixelStyle(units, pixelScale), pixelBox(units, fit, pixelScale));
    if (cap == 0 || text.size() <= 4 * (cap + 1)) return text;
    return text.substr(0, 4 * (cap + 1));
}

void TextCache::setRasteriseAtDrawnScale(bool on) { rasteriseAtDrawn = on; }
bool TextCache::rasteriseAtDrawnScale() { return rasteriseAtDrawn; }

platform::TextStyle TextCache::pixelStyle(const platform::TextStyle& units, float pixelScale) {
    platform::TextStyle style = units;
    style.size *= pixelScale;
    style.outlineWidth *= pixelScale;
    // Wrapping is governed by the box from pixelBox instead.
    style.wrapWidth = 0;
    return style;
}

platform::TextBox TextCache::pixelBox(const platform::TextStyle& units, const TextFit& fit, float pixelScale) {
    platform::TextBox box;
    // Whole pixels, rounded down: a text that fits the box never reaches past its edge.
    box.width = std::max(1, static_cast<int>(std::floor(std::abs(fit.box.x) * pixelScale + 0.01f)));
    box.height = std::max(1, static_cast<int>(std::floor(std::abs(fit.box.y) * pixelScale + 0.01f)));
    box.wrap = fit.wrap;
    box.floorSize = units.size * pixelScale * fit.floorFraction;
    box.ellipsis = fit.ellipsis;
    return box;
}

platform::TextLayout TextCache::layout(platform::TextRasterizer& text, const std::string& s,
                                       const platform::TextStyle& units, const TextFit& fit, float pixelScale) {
    return text.layout(shownPart(s, units, fit, pixelScale), pixelStyle(units, pixelScale),
                       pixelBox(units, fit, pixelScale));
}

const TextCache::Drawing* TextCache::get(DrawContext& ctx, const std::string& fullText, const platform::TextStyle& units,
                                         const TextFit& fit, float pixelScale) {
    // Only the part of a long text that the box could show is kept and compared, each frame: a
    // text that was cut is the same while it starts with the part kept and goes on past it.
    const std::string_view full = fullText;
    bool sameText = m_textCut ? full.size() > m_text.size() && full.substr(0, m_text.size()) == m_text
                              : full == m_text;
    bool same = m_valid && sameText && sameShape(units, m_style) && sameFit(fit, m_fit);
    // A window closing to nothing, or a node scaled to zero, keeps the texture it has.
    if (same && (m_drawing.pixelScale == pixelScale || units.size * pixelScale < 1))
        return m_drawing.fill ? &m_drawing : nullptr;
    std::string_view text = shownPart(full, units, fit, pixelScale);
    m_valid = true;
    m_text.assign(text);
    m_textCut = text.size() < full.size();
    m_style = units;
    m_fit = fit;
    m_drawing = {};
    m_drawing.pixelScale = pixelScale;
    if (text.empty() || units.size * pixelScale < 1 || !ctx.textRasterizer()) return nullptr;
    platform::TextRasterizer& rasterizer = *ctx.textRasterizer();
    platform::TextStyle style = pixelStyle(units, pixelScale);
    m_drawing.layout = rasterizer.layout(text, style, pixelBox(units, fit, pixelScale));
    if (m_drawing.layout.empty()) return nullptr;
    platform::TextPictures pictures = rasterizer.rasterize(m_drawing.layout, style);
    if (pictures.fill.empty()) return nullptr;
    m_drawing.fill = ctx.renderer().createTexture(pictures.fill);
    if (!pictures.outline.empty()) m_drawing.outline = ctx.renderer().createTexture(pictures.outline);
    return m_drawing.fill ? &m_drawing : nullptr;
}

float textPixelScale(const DrawContext& ctx, const Node& node) {
    if (rasteriseAtDrawn) return ctx.mapping().scale() * std::abs(ctx.transform().scale.y);
    // The resting scale is used so that a node animating its scale can keep one texture, with
    // drawText stretching it in the meantime.
    return ctx.mapping().scale() * std::abs(node.restingWorldScale().y);
}

void drawText(DrawContext& ctx, const TextCache::Drawing& d, platform::TextAlign align, Color color,
              Color outlineColor, float alpha) {
    drawTextIn(ctx, ctx.windowRect(), d, align, color, outlineColor, alpha);
}

void drawTextIn(DrawContext& ctx, const RectF& w, const TextCache::Drawing& d, platform::TextAlign align, Color color,
                Color outlineColor, float alpha) {
    if (!d.fill || d.pixelScale <= 0) return;
    const float kx = ctx.mapping().scale() * std::abs(ctx.transform().scale.x) / d.pixelScale;
    const float ky = ctx.mapping().scale() * std::abs(ctx.transform().scale.y) / d.pixelScale;
    if (kx <= 0 || ky <= 0) return;
    Vec2 px{static_cast<float>(d.layout.width) * kx, static_cast<float>(d.layout.height) * ky};
    float x = w.x;
    if (align == platform::TextAlign::Center) x = w.x + (w.w - px.x) / 2;
    if (align == platform::TextAlign::Right) x = w.x + w.w - px.x;
    float y = w.y + (w.h - px.y) / 2;
    platform::DrawParams p;
    // At rest, whole pixels keep the glyphs sharp.
    bool resting = std::abs(kx - 1) < 1e-4f && std::abs(ky - 1) < 1e-4f;
    p.dst = resting ? RectF{std::round(x), std::round(y), px.x, px.y} : RectF{x, y, px.x, px.y};
    // The words of a turned bubble turn with it.
    if (ctx.angle() != 0) {
        p.dst = ctx.turned(p.dst);
        p.angleDegrees = ctx.angle();
    }
    Color tint = ctx.tint();
    float a = ctx.opacity() * alpha;
    auto layer = [&](const platform::Texture& tex, Color c) {
        c = c * tint;
        c.a *= a;
        if (c.a <= 0) return;
        p.tint = c;
        ctx.renderer().draw(tex, p);
        ctx.countDraw();
    };
    if (d.outline) layer(*d.outline, outlineColor);
    layer(*d.fill, color);
}

TextFit Text::fit() const {
    TextFit f;
    f.box = node().size();
    f.wrap = m_wrap;
    if (m_ellipsis) {
        // A label in a narrow place, such as a title under a thumbnail, stays readable: it
        // shrinks a little and then shows the start of its text with an ellipsis.
        f.wrap = false;
        f.ellipsis = true;
        f.floorFraction = kEllipsisFloorFraction;
    }
    return f;
}

void Text::draw(DrawContext& ctx) {
    float pixelScale = textPixelScale(ctx, node());
    const TextCache::Drawing* d = m_cache.get(ctx, m_text, m_style, fit(), pixelScale);
    if (d) drawText(ctx, *d, m_style.align, m_style.color, m_style.outlineColor);
}

} // namespace bb::engine
