#include "engine/TextInput.h"

#include "base/Log.h"
#include "base/Utf8.h"
#include "engine/DrawContext.h"
#include "engine/Engine.h"

#include <cmath>

namespace bb::engine {

namespace {

// Keeps a single line: control characters (new lines, tabs) do not enter the field.
bool printable(char32_t cp) { return cp >= 0x20 && cp != 0x7f; }

/// Appends the printable code points of s to out, counting them in count, until count reaches
/// stopAt; the rest of s is not read. False when the part read is not well-formed UTF-8.
bool appendPrintable(std::string& out, std::size_t& count, std::string_view s, std::size_t stopAt) {
    for (std::size_t i = 0; i < s.size() && count < stopAt;) {
        char32_t cp;
        int n = utf8::next(s, i, cp);
        if (!n) return false;
        if (printable(cp)) {
            out.append(s.substr(i, static_cast<std::size_t>(n)));
            ++count;
        }
        i += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void TextInput::setText(std::string_view text) {
    // One code point past the limit tells whether the last one kept ends its grapheme; nothing
    // further is read, so a text of any length costs what the field holds.
    const std::size_t stopAt = m_limit > 0 ? static_cast<std::size_t>(m_limit) + 1 : std::string_view::npos;
    std::string kept;
    std::size_t count = 0;
    if (!appendPrintable(kept, count, text, stopAt)) {
        log::warn("text field \"" + (m_nodeOrNull() ? node().name() : std::string()) + "\": text that is not UTF-8 is refused");
        return;
    }
    m_text = m_limit > 0 ? utf8::cutToLength(kept, static_cast<std::size_t>(m_limit)) : std::move(kept);
}

void TextInput::typeText(const std::string& utf8text) {
    if (!m_focused) return;
    if (m_limit <= 0) {
        std::string typed;
        std::size_t count = 0;
        if (appendPrintable(typed, count, utf8text, std::string_view::npos)) m_text += typed;
        return;
    }
    const auto limit = static_cast<std::size_t>(m_limit);
    std::size_t count = utf8::length(m_text);
    if (count >= limit) return;
    std::string joined = m_text;
    if (!appendPrintable(joined, count, utf8text, limit + 1)) return;
    // A grapheme that does not fit whole stays out; what is already there is never taken back
    // (a mark typed for a full field's last letter leaves the letter alone).
    std::string cut = utf8::cutToLength(joined, limit);
    if (cut.size() > m_text.size()) m_text = std::move(cut);
}

void TextInput::backspace() {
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
