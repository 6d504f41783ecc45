#pragma once
// A UTF-8 label drawn in its node's rectangle. It is laid out and rasterised once for its resting
// size at the window's pixel scale, in white: scale animations and the buttons' pressed look
// draw that texture scaled, and its colours are tints. Only a change of the string, the style,
// the box or the resting size rasterises again.
#include "engine/Component.h"
#include "platform/TextRasterizer.h"

#include <memory>
#include <string>
#include <string_view>

namespace bb::platform {
class Texture;
}

namespace bb::engine {

/// How far a label shrinks on its own lines before it wraps, as a fraction of its size.
inline constexpr float kTextFloorFraction = 0.6f;
/// How far a text with an ellipsis shrinks before it is cut, as a fraction of its size.
inline constexpr float kEllipsisFloorFraction = 0.8f;

/// What a text needs to know to lay itself out (sizes in canvas units).
struct TextFit {
    Vec2 box;              // the node's own size, before any scale
    bool wrap = true;
    float floorFraction = kTextFloorFraction;
    bool ellipsis = false; // one line that ends in "…" below the floor instead of shrinking on
};

/// The laid-out and rasterised form of a string, kept until something that changes its look
/// (not its colour) changes.
class TextCache {
public:
    struct Drawing {
        std::shared_ptr<platform::Texture> fill;
        std::shared_ptr<platform::Texture> outline;
        platform::TextLayout layout;
        float pixelScale = 0; // window pixels per unit it was made for
    };

    /// The drawing for the text at `pixelScale` window pixels per unit (null for empty text).
    /// Size and outline width are in units. A resting scale too small to draw keeps what is there.
    const Drawing* get(DrawContext& ctx, const std::string& text, const platform::TextStyle& styleInUnits,
                       const TextFit& fit, float pixelScale);
    void invalidate() { m_valid = false; m_drawing = {}; }
    /// What the last `get` made (an empty layout when it drew nothing).
    const Drawing& last() const { return m_drawing; }

    /// Lays the text out as `get` would, without rasterising it (for checks of the layout).
    static platform::TextLayout layout(platform::TextRasterizer& text, const std::string& s,
                                       const platform::TextStyle& styleInUnits, const TextFit& fit, float pixelScale);
    static platform::TextStyle pixelStyle(const platform::TextStyle& styleInUnits, float pixelScale);
    /// The start of a text that decides its layout: no more than the box could show (plus the
    /// bytes that tell where that part ends), so a text of megabytes is neither copied nor compared.
    static std::string_view shownPart(std::string_view text, const platform::TextStyle& styleInUnits,
                                      const TextFit& fit, float pixelScale);
    static platform::TextBox pixelBox(const platform::TextStyle& styleInUnits, const TextFit& fit, float pixelScale);

    /// Rasterise at the drawn scale every frame instead of the resting one (how texts were drawn
    /// before: every step of an animation and every press rasterised again). For the benchmark.
    static void setRasteriseAtDrawnScale(bool on);
    static bool rasteriseAtDrawnScale();

private:
    Drawing m_drawing;
    bool m_valid = false;
    std::string m_text;    // the part of the text its layout was made from
    bool m_textCut = false; // the text went on past m_text
    platform::TextStyle m_style;
    TextFit m_fit;
};

/// Draws a text's drawing into the current node's window rectangle: aligned horizontally,
/// centred vertically, on whole pixels at rest; scaled by the node's drawn scale against the
/// resting one; outline then letters, each tinted by its colour and the inherited tint.
void drawText(DrawContext& ctx, const TextCache::Drawing& drawing, platform::TextAlign align, Color color,
              Color outlineColor, float alpha = 1);
/// The same into `window`, a rectangle in window pixels (a field's box inside its padding).
void drawTextIn(DrawContext& ctx, const RectF& window, const TextCache::Drawing& drawing, platform::TextAlign align,
                Color color, Color outlineColor, float alpha = 1);

/// The pixels per unit a text node's texture is made for: the canvas scale times the node's
/// resting scale (or its drawn scale, when the benchmark asks for the old way).
float textPixelScale(const DrawContext& ctx, const Node& node);

class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }

    /// Font size in canvas units.
    float fontSize() const { return m_style.size; }
    void setFontSize(float units) { m_style.size = units; }
    Color color() const { return m_style.color; }
    void setColor(Color c) { m_style.color = c; }
    bool bold() const { return m_style.bold; }
    void setBold(bool on) { m_style.bold = on; }
    platform::TextAlign alignment() const { return m_style.align; }
    void setAlignment(platform::TextAlign a) { m_style.align = a; }
    /// Lets lines wrap to the node's width (after shrinking to the floor size, for a label).
    bool wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    /// Keeps the label on one line: a long text shrinks only to 80 % and then ends in "…".
    bool ellipsis() const { return m_ellipsis; }
    void setEllipsis(bool on) { m_ellipsis = on; }
    /// Outline colour and width in canvas units (0 = none).
    void setOutline(Color color, float width) { m_style.outlineColor = color; m_style.outlineWidth = width; }
    const platform::TextStyle& style() const { return m_style; }
    /// The box and rules the text is fitted with.
    TextFit fit() const;

    void draw(DrawContext& ctx) override;

private:
    std::string m_text;
    platform::TextStyle m_style;
    bool m_wrap = true;
    bool m_ellipsis = false;
    TextCache m_cache;
};

} // namespace bb::engine
