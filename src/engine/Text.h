#pragma once
// A UTF-8 label drawn in its node's rectangle. It is rasterised at the window's pixel scale so it
// stays sharp, and only again when the string, the style or the scale changes.
#include "engine/Component.h"
#include "platform/TextRasterizer.h"

#include <memory>
#include <string>

namespace bb::platform {
class Texture;
}

namespace bb::engine {

/// The rasterised form of a string, kept until something that changes its look changes.
class TextCache {
public:
    /// The texture for the text at `pixelScale` window pixels per unit (null for empty text).
    /// Size and outline width are in units; the wrap width is already in window pixels.
    std::shared_ptr<platform::Texture> get(DrawContext& ctx, const std::string& text,
                                           platform::TextStyle styleInUnits, float pixelScale);
    /// Size of the last rendered text in window pixels.
    Vec2 pixelSize() const { return m_pixelSize; }
    void invalidate() { m_texture.reset(); m_valid = false; }

private:
    std::shared_ptr<platform::Texture> m_texture;
    bool m_valid = false;
    std::string m_text;
    platform::TextStyle m_style;
    float m_scale = 0;
    Vec2 m_pixelSize;
};

/// Draws a rasterised text into the current node's window rectangle: aligned horizontally,
/// centred vertically, on whole pixels.
void drawTextTexture(DrawContext& ctx, const platform::Texture& tex, Vec2 pixelSize, platform::TextAlign align,
                     float alpha = 1);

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
    /// Wraps lines to the node's width.
    bool wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    /// Outline colour and width in canvas units (0 = none).
    void setOutline(Color color, float width) { m_style.outlineColor = color; m_style.outlineWidth = width; }

    void draw(DrawContext& ctx) override;

private:
    std::string m_text;
    platform::TextStyle m_style;
    bool m_wrap = true;
    TextCache m_cache;
};

} // namespace bb::engine
