/*
 * Holds the text of a one-line field and edits it while the field has the focus. focus registers
 * the field with the engine; endEdit unregisters it and reports the text. Control characters are
 * stripped and the character limit is applied on both ways in, typed or set. The composition stays
 * apart from the text and is joined to it only for drawing.
 */
#include "engine/TextInput.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <cmath>

namespace bb::engine {

namespace {

// Keeps a single line: control characters (new lines, tabs) do not enter the field.
std::string printable(std::string_view s) {
    std::string out;
    for (char32_t cp : utf8::decode(s))
        if (cp >= 0x20 && cp != 0x7f) utf8::append(out, cp);
    return out;
}

} // namespace

void TextInput::setText(std::string text) {
    if (!utf8::valid(text)) {
        log::warn("text field \"" + (m_nodeOrNull() ? node().name() : std::string()) + "\": text that is not UTF-8 is refused");
        return;
    }
    m_text = printable(text);
    // Popping whole code points keeps the text valid UTF-8, where cutting bytes could split a
    // character.
    if (m_limit > 0)
        while (utf8::length(m_text) > static_cast<std::size_t>(m_limit)) utf8::popBack(m_text);
}

void TextInput::typeText(const std::string& utf8text) {
    if (!m_focused || !utf8::valid(utf8text)) return;
    for (char32_t cp : utf8::decode(printable(utf8text))) {
        // Checked per character, so a longer input keeps what fits: with a limit of 5 and "abc"
        // held, "xyz" adds "xy".
        if (m_limit > 0 && utf8::length(m_text) >= static_cast<std::size_t>(m_limit)) break;
        utf8::append(m_text, cp);
    }
}

void TextInput::backspace() {
    // An open composition blocks the key, so that correcting it does not also eat committed text.
    if (m_focused && m_composition.empty()) utf8::popBack(m_text);
}

void TextInput::setInteractable(bool on) {
    m_interactable = on;
    if (!on) endEdit();
}

void TextInput::focus() {
    if (!m_interactable || m_focused) return;
    Engine* e = engineOrNull();
    m_focused = true;
    m_composition.clear();
    if (e) e->setFocusedInput(this);
}

void TextInput::endEdit() {
    if (!m_focused) return;
    // Cleared before the callback, so a handler that hides or disables the field returns at once
    // from here instead of reporting twice.
    m_focused = false;
    m_composition.clear();
    if (Engine* e = engineOrNull(); e && e->focusedInput() == this) e->setFocusedInput(nullptr);
    if (onEndEdit) onEndEdit(m_text);
}

void TextInput::onPointerClick(PointerData&) { focus(); }

void TextInput::onDestroy() {
    // A field that goes away ends its edit without reporting it: there is nothing left to edit.
    if (!m_focused) return;
    m_focused = false;
    if (Engine* e = engineOrNull(); e && e->focusedInput() == this) e->setFocusedInput(nullptr);
}

void TextInput::draw(DrawContext& ctx) {
    std::string shown = m_text + (m_focused ? m_composition : std::string());
    bool placeholder = shown.empty() && !m_focused;
    if (placeholder) shown = m_placeholder;
    platform::TextStyle style;
    style.size = m_size;
    style.align = platform::TextAlign::Left;
    // The same fitting as every label: a long entry shrinks rather than run out of the field.
    TextFit fit;
    fit.box = node().size();
    fit.wrap = false;
    float pixelScale = textPixelScale(ctx, node());
    const TextCache::Drawing* d = m_cache.get(ctx, shown, style, fit, pixelScale);
    if (d) drawText(ctx, *d, platform::TextAlign::Left, m_color, Color::clear(), placeholder ? 0.5f : 1.0f);
    if (m_focused) {
        // The caret sits after the text.
        RectF w = ctx.windowRect();
        float drawn = ctx.mapping().scale() * std::abs(ctx.transform().scale.y);
        // Turns texture pixels into window pixels: a texture made at 2 per unit and drawn at 1
        // gives 0.5, so a 300-wide layout puts the caret 150 along, plus 2.
        float k = d && d->pixelScale > 0 ? drawn / d->pixelScale : 1;
        float x = w.x + (placeholder || !d ? 0 : static_cast<float>(d->layout.width) * k) + 2;
        float h = (d ? d->layout.size / d->pixelScale : m_size) * drawn;
        Color c = m_color;
        c.a *= ctx.opacity();
        ctx.renderer().fillRect(RectF{std::round(x), std::round(w.y + (w.h - h) / 2), std::max(2.0f, drawn * 3), h}, c);
        ctx.countDraw();
    }
}

} // namespace bb::engine
